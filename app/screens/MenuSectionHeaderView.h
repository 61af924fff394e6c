#pragma once

#include "platform/runtime/NativeObject.h"
#include "platform/uikit/UIKit.h"

#include <optional>

namespace vantrel::ui {

// A menu list's section header. It keeps a background colour of its own that
// never reaches what is drawn: the lists register a header class but show no
// headers.
class MenuSectionHeaderView : public uikit::UITableViewHeaderFooterView {
public:
    MenuSectionHeaderView() = default;
    // Table views make headers around native objects of the registered class.
    explicit MenuSectionHeaderView(runtime::NativeObject& /*native*/) {}

    std::optional<uikit::UIColor> backgroundColor() const override { return backgroundColor_; }
    void setBackgroundColor(std::optional<uikit::UIColor> color) override { backgroundColor_ = std::move(color); }

private:
    std::optional<uikit::UIColor> backgroundColor_ = uikit::UIColor::clearColor();
};

} // namespace vantrel::ui
