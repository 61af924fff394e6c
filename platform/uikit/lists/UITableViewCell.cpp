/*
 * Builds the cell's view tree and keeps the selected background and the content view's colour in
 * step with the selected and highlighted flags. Both setters and prepareForReuse go through
 * showSelectedBackground, which hides or shows the selected background and parks the content
 * view's colour in contentBackground_ while it shows. layoutSubviews then sizes the accessory,
 * content and background views from the cell's bounds.
 */
#include "platform/uikit/lists/UITableViewCell.h"

#include <algorithm>

namespace vantrel::uikit {

UITableViewCell::UITableViewCell() : contentView_(std::make_shared<UIView>()) {
    addSubview(contentView_);
}

UITableViewCell::~UITableViewCell() = default;

void UITableViewCell::setSelectedBackgroundView(std::shared_ptr<UIView> view) {
    if (selectedBackgroundView_ == view) {
        return;
    }
    // The old view is detached only if it still lies in this cell; a view the app has since moved
    // elsewhere is left where it is.
    if (selectedBackgroundView_ && selectedBackgroundView_->superview() == this) {
        selectedBackgroundView_->removeFromSuperview();
    }
    selectedBackgroundView_ = std::move(view);
    if (selectedBackgroundView_) {
        // Behind the content view, whatever else the cell holds.
        insertSubview(selectedBackgroundView_, 0);
        // The new view is hidden or shown at once to match the current flags, and the content
        // background is parked if the view now shows.
        showSelectedBackground();
    }
}

void UITableViewCell::setAccessoryView(std::shared_ptr<UIView> view) {
    if (accessoryView_ == view) {
        return;
    }
    if (accessoryView_ && accessoryView_->superview() == this) {
        accessoryView_->removeFromSuperview();
    }
    accessoryView_ = std::move(view);
    if (accessoryView_) {
        addSubview(accessoryView_);
    }
    // The content view's width depends on the accessory, so a new layout pass is needed even when
    // the accessory is cleared.
    setNeedsLayout();
}

void UITableViewCell::setSelected(bool selected, bool /*animated*/) {
    selected_ = selected;
    showSelectedBackground();
}

void UITableViewCell::setHighlighted(bool highlighted, bool /*animated*/) {
    highlighted_ = highlighted;
    showSelectedBackground();
}

void UITableViewCell::showSelectedBackground() {
    bool shown = selectedBackgroundView_ && (selected_ || highlighted_);
    if (selectedBackgroundView_) {
        selectedBackgroundView_->setHidden(!shown);
    }
    // The content view lies in front of the selected background: while that
    // shows, the content's own background steps aside, and comes back after
    // unless the app has set another meanwhile.
    if (shown && !contentBackground_) {
        // The outer optional marks that a colour is parked; the inner one may be empty, for a
        // content view that had no background.
        contentBackground_ = contentView_->backgroundColor();
        contentView_->setBackgroundColor(std::nullopt);
    } else if (!shown && contentBackground_) {
        if (!contentView_->backgroundColor()) {
            contentView_->setBackgroundColor(*contentBackground_);
        }
        contentBackground_.reset();
    }
}

void UITableViewCell::prepareForReuse() {
    // Both calls go through showSelectedBackground, so a reused cell also gets its content
    // background back.
    setSelected(false);
    setHighlighted(false);
}

void UITableViewCell::layoutSubviews() {
    CGRect bounds = this->bounds();
    CGFloat contentWidth = bounds.width();
    if (accessoryView_) {
        CGSize size = accessoryView_->frame().size;
        // Example: a 320-wide cell with a 24-wide accessory puts it at x = 320 - 15 - 24 = 281,
        // and the content view gets width 281.
        CGFloat x = bounds.width() - kAccessoryMargin - size.width;
        accessoryView_->setFrame({x, (bounds.height() - size.height) / 2, size.width, size.height});
        // The width is clamped to zero when the accessory leaves no room, so the content view
        // never gets a negative width.
        contentWidth = std::max<CGFloat>(0, x);
    }
    contentView_->setFrame({0, 0, contentWidth, bounds.height()});
    if (selectedBackgroundView_) {
        selectedBackgroundView_->setFrame(bounds);
    }
}

} // namespace vantrel::uikit
