/*
 * Adds the content view at construction and stretches it over the view's bounds on every layout
 * pass.
 */
#include "platform/uikit/lists/UITableViewHeaderFooterView.h"

namespace vantrel::uikit {

UITableViewHeaderFooterView::UITableViewHeaderFooterView() : contentView_(std::make_shared<UIView>()) {
    addSubview(contentView_);
}

UITableViewHeaderFooterView::~UITableViewHeaderFooterView() = default;

void UITableViewHeaderFooterView::layoutSubviews() {
    contentView_->setFrame(bounds());
}

} // namespace vantrel::uikit
