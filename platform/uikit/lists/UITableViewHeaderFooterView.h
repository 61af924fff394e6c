#pragma once

#include "platform/uikit/UIView.h"

#include <memory>
#include <optional>

namespace vantrel::uikit {

// A section's header or footer in a table view. A subclass may keep a
// background colour of its own, apart from the one the view is drawn with,
// by overriding the virtual accessors below. Main thread only.
class UITableViewHeaderFooterView : public UIView {
public:
    UITableViewHeaderFooterView();
    ~UITableViewHeaderFooterView() override;

    // Fills the view.
    const std::shared_ptr<UIView>& contentView() const { return contentView_; }

    // By default the view's own background colour.
    virtual std::optional<UIColor> backgroundColor() const { return UIView::backgroundColor(); }
    virtual void setBackgroundColor(std::optional<UIColor> color) { UIView::setBackgroundColor(std::move(color)); }

    void layoutSubviews() override;

private:
    std::shared_ptr<UIView> contentView_;
};

} // namespace vantrel::uikit
