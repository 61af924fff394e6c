/*
 * Builds and lays out an alert or action sheet inside a dimming view the size of the main screen.
 * loadView makes a rounded box that holds optional title and message labels and one button per
 * action; addAction adds further buttons later if the view already exists. Each layout pass
 * (viewDidLayoutSubviews, then layoutAlert) measures the wrapped text, stacks it above the buttons
 * and places the box centred or at the bottom. A button tap goes through chooseAction, which
 * dismisses the controller once and runs the action's handler when dismissal completes.
 * frameOfActionInWindow maps an action back to its button through the shared order of actions_ and
 * buttons_.
 */
#include "platform/uikit/controllers/UIAlertController.h"

#include "platform/foundation/Error.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIWindow.h"
#include "platform/uikit/drawing/NSStringDrawing.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vantrel::uikit {
namespace {

constexpr CGFloat kAlertWidth = 270;
constexpr CGFloat kCornerRadius = 13;
constexpr CGFloat kMargin = 8;
// Around the text: at the sides, and above and below it.
constexpr CGFloat kSidePadding = 16;
constexpr CGFloat kTextPadding = 20;
constexpr CGFloat kSpacing = 4;
constexpr CGFloat kButtonHeight = 44;

// Made once when the program starts; every label and button is given these same values.
const UIFont kTitleFont = UIFont::boldSystemFontOfSize(17);
const UIFont kMessageFont = UIFont::systemFontOfSize(13);
const UIFont kButtonFont = UIFont::systemFontOfSize(17);

std::shared_ptr<UILabel> makeTextLabel(const std::string& text, const UIFont& font) {
    auto label = std::make_shared<UILabel>();
    label->setText(text);
    label->setFont(font);
    label->setNumberOfLines(0);
    label->setLineBreakMode(NSLineBreakMode::ByWordWrapping);
    label->setTextAlignment(NSTextAlignment::Center);
    return label;
}

// The height the label's text takes wrapped at the width, as the label draws it.
CGFloat measuredHeight(const UILabel& label, CGFloat width) {
    // The height is left unbounded so only the width forces wrapping; ceil then rounds a measured
    // 40.2 up to 41, so the frame is never shorter than the text.
    CGSize bound{width, std::numeric_limits<float>::max()};
    return std::ceil(sizeWithFont(label.text(), label.font(), bound).height);
}

} // namespace

std::shared_ptr<UIAlertController> UIAlertController::alertControllerWithTitle(
    std::string title, std::string message, UIAlertControllerStyle preferredStyle) {
    return std::make_shared<UIAlertController>(std::move(title), std::move(message), preferredStyle);
}

UIAlertController::UIAlertController(std::string title, std::string message, UIAlertControllerStyle preferredStyle)
    : message_(std::move(message)), preferredStyle_(preferredStyle) {
    setTitle(std::move(title));
    // What it is shown over stays in sight beneath the dimming.
    setModalPresentationStyle(UIModalPresentationStyle::OverFullScreen);
}

void UIAlertController::addAction(std::shared_ptr<UIAlertAction> action) {
    // addButton and layout dereference every action, so a null one is refused up front with a
    // raised error.
    if (!action) {
        foundation::raiseError("UIAlertController", "cannot add a null action");
    }
    actions_.push_back(action);
    // Before the view loads, the action is only recorded and loadView makes its button later;
    // afterwards the button is made here and a layout is requested so the box grows to fit it.
    if (isViewLoaded()) {
        addButton(action);
        viewIfLoaded()->setNeedsLayout();
    }
}

void UIAlertController::loadView() {
    // The dimming view covers the whole main screen and becomes the controller's view; the box is
    // its only subview.
    auto dimming = std::make_shared<UIView>(UIScreen::mainScreen().bounds());
    dimming->setBackgroundColor(UIColor::colorWithWhite(0, 0.4));
    box_ = std::make_shared<UIView>();
    box_->setBackgroundColor(UIColor::whiteColor());
    box_->layer().setCornerRadius(kCornerRadius);
    box_->setClipsToBounds(true);
    dimming->addSubview(box_);
    // Labels exist only for non-empty text; layoutAlert tests these pointers to decide on padding
    // and spacing.
    if (!title().empty()) {
        titleLabel_ = makeTextLabel(title(), kTitleFont);
        box_->addSubview(titleLabel_);
    }
    if (!message_.empty()) {
        messageLabel_ = makeTextLabel(message_, kMessageFont);
        box_->addSubview(messageLabel_);
    }
    // Buttons are created in action order, so buttons_[i] matches actions_[i], which
    // frameOfActionInWindow relies on.
    for (const auto& action : actions_) {
        addButton(action);
    }
    setView(std::move(dimming));
}

void UIAlertController::viewDidLayoutSubviews() {
    layoutAlert();
}

void UIAlertController::addButton(const std::shared_ptr<UIAlertAction>& action) {
    auto button = std::make_shared<UIButton>();
    button->setTitle(action->title());
    button->titleLabel().setFont(kButtonFont);
    // The button lives in the alert's own view: holding the alert weakly keeps
    // the two from owning each other.
    std::weak_ptr<UIViewController> weakSelf = weak_from_this();
    button->addTarget(
        [weakSelf, action](UIControl&) {
            // The cast is sound because weakSelf came from this alert; once the alert is gone, the
            // tap does nothing.
            if (auto self = std::static_pointer_cast<UIAlertController>(weakSelf.lock())) {
                self->chooseAction(action);
            }
        },
        UIControlEvents::TouchUpInside);
    // Needs box_, so addButton must only run once loadView has created it.
    box_->addSubview(button);
    buttons_.push_back(std::move(button));
}

void UIAlertController::layoutAlert() {
    // Example: in an area 375 wide, an alert is min(270, 359) = 270 wide with text 238 wide, and a
    // sheet is 359 wide.
    CGRect area = viewIfLoaded()->bounds();
    bool sheet = preferredStyle_ == UIAlertControllerStyle::ActionSheet;
    CGFloat width = sheet ? area.width() - 2 * kMargin : std::min(kAlertWidth, area.width() - 2 * kMargin);

    // Clamped at zero so that a very narrow area never gives a label a negative width.
    CGFloat textWidth = std::max(width - 2 * kSidePadding, 0.0);
    CGFloat y = 0;
    // The 20-point padding above and below the text appears only when there is some text; with
    // neither label, the buttons start at y = 0.
    if (titleLabel_ || messageLabel_) {
        y += kTextPadding;
    }
    if (titleLabel_) {
        CGFloat height = measuredHeight(*titleLabel_, textWidth);
        titleLabel_->setFrame({kSidePadding, y, textWidth, height});
        y += height;
    }
    if (messageLabel_) {
        // The 4-point gap separates title and message only when both exist.
        if (titleLabel_) {
            y += kSpacing;
        }
        CGFloat height = measuredHeight(*messageLabel_, textWidth);
        messageLabel_->setFrame({kSidePadding, y, textWidth, height});
        y += height;
    }
    if (titleLabel_ || messageLabel_) {
        y += kTextPadding;
    }

    // Two alert buttons share one row; otherwise each has a row of its own.
    bool sideBySide = !sheet && buttons_.size() == 2;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        auto index = static_cast<CGFloat>(i);
        // The tint may come from the window the alert is shown in.
        if (UIColor tint = buttons_[i]->tintColor(); buttons_[i]->titleColorForState(UIControlState::Normal) != tint) {
            buttons_[i]->setTitleColor(tint);
        }
        // With width 270 and two alert buttons, the frames start at x 0 and 135, each 135 wide, on
        // one row; with three, each is full width at y, y + 44 and y + 88.
        buttons_[i]->setFrame(sideBySide ? CGRect{index * width / 2, y, width / 2, kButtonHeight}
                                         : CGRect{0, y + index * kButtonHeight, width, kButtonHeight});
    }
    // Example: title, message and one button give a height of 20 + title + 4 + message + 20 + 44.
    CGFloat rows = sideBySide ? 1 : static_cast<CGFloat>(buttons_.size());
    CGFloat height = y + rows * kButtonHeight;

    // Both styles centre the box horizontally; an alert is also centred vertically, while a
    // sheet's bottom sits 8 points above the area's bottom.
    CGFloat x = area.minX() + (area.width() - width) / 2;
    CGFloat top = sheet ? area.maxY() - kMargin - height : area.minY() + (area.height() - height) / 2;
    box_->setFrame({x, top, width, height});
}

void UIAlertController::chooseAction(const std::shared_ptr<UIAlertAction>& action) {
    // Only the first tap counts: the alert is on its way out.
    if (actionChosen_) {
        return;
    }
    actionChosen_ = true;
    // The completion keeps its own shared pointer to the action, so the action lives until
    // dismissal ends; an action without a handler only dismisses.
    dismissViewControllerAnimated(true, [action] {
        if (action->handler()) {
            action->handler()(*action);
        }
    });
}

CGRect UIAlertController::frameOfActionInWindow(const UIAlertAction& action) {
    // Matching is by address, so an action that belongs to another alert is refused even if it
    // looks the same.
    auto found = std::find_if(actions_.begin(), actions_.end(),
                              [&action](const std::shared_ptr<UIAlertAction>& own) { return own.get() == &action; });
    if (found == actions_.end()) {
        foundation::raiseError("UIAlertController", "the action \"" + action.title() + "\" is not this alert's");
    }
    if (!isViewLoaded() || !viewIfLoaded()->window()) {
        foundation::raiseError("UIAlertController", "the alert is not in a window");
    }
    // Pending layout is forced first so that the button frames are current before they are
    // converted.
    viewIfLoaded()->layoutIfNeeded();
    // The position found in actions_ also picks the button, because both vectors share one order.
    const auto& button = buttons_[static_cast<std::size_t>(found - actions_.begin())];
    // A null target view converts into the coordinates of the window.
    return button->convertRectToView(button->bounds(), nullptr);
}

} // namespace vantrel::uikit
