#pragma once

#include "platform/runtime/ClassRegistry.h"
#include "platform/runtime/NativeClass.h"
#include "platform/runtime/NativeObject.h"
#include "platform/uikit/UIKit.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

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

    // Across the selector boundary, whose values carry no colours, a colour
    // travels as "#RRGGBBAA" text; none as the empty text.
    static std::string ColourText(const std::optional<uikit::UIColor>& colour);
    // Raises foundation::Error for text of another form.
    static std::optional<uikit::UIColor> ColourFromText(std::string_view text);

protected:
    // Table views make the headers around native objects of the class.
    template <class Header>
    static void RegisterHeaderClass(runtime::ClassRegistry& registry, std::string_view nativeName) {
        registry.registerClass(
            runtime::NativeClass(std::string(nativeName), "UITableViewHeaderFooterView")
                .method("backgroundColor", [](Header& header) { return ColourText(header.backgroundColor()); })
                .method("setBackgroundColor:",
                        [](Header& header, std::string text) { header.setBackgroundColor(ColourFromText(text)); })
                .initAroundNative([](runtime::NativeObject& native) { return std::make_unique<Header>(native); }));
    }

private:
    std::optional<uikit::UIColor> backgroundColor_ = uikit::UIColor::clearColor();
};

} // namespace vantrel::ui
