/*
 * Stores a navigation item's title and bar button items, and on each change asks the bar showing
 * it, if any, to lay out again.
 */
#include "platform/uikit/controls/UINavigationItem.h"

#include "platform/uikit/controls/UIBarButtonItem.h"
#include "platform/uikit/controls/UINavigationBar.h"

namespace vantrel::uikit {

void UINavigationItem::setTitle(std::string title) {
    title_ = std::move(title);
    // Title changes are never animated; only a change of the right item can be.
    changed(false);
}

void UINavigationItem::setRightBarButtonItem(std::shared_ptr<UIBarButtonItem> item, bool animated) {
    rightBarButtonItem_ = std::move(item);
    changed(animated);
}

void UINavigationItem::setBackBarButtonItem(std::shared_ptr<UIBarButtonItem> item) {
    backBarButtonItem_ = std::move(item);
    changed(false);
}

void UINavigationItem::changed(bool animated) {
    // bar_ is weak and is set by the bar's setItems, so an item on no bar only stores the change.
    if (auto bar = bar_.lock()) {
        bar->showItems(animated);
    }
}

} // namespace vantrel::uikit
