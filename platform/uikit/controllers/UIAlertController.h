#pragma once

#include "platform/uikit/controllers/UIAlertAction.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"

#include <memory>
#include <string>
#include <vector>

namespace vantrel::uikit {

enum class UIAlertControllerStyle : int {
    ActionSheet = 0,
    Alert = 1,
};

// A title, a message and a row of buttons in a white rounded box over the
// dimmed window: centred for an alert, at the bottom for an action sheet. The
// title (semi-bold, 17 points) and the message (13 points) are centred and
// wrap, and the box is as tall as they measure; each button shows its
// action's title in the tint colour. Present it; tapping a button dismisses
// it (animated) and then runs the button's handler. Taps outside the box
// reach nothing beneath.
class UIAlertController : public UIViewController {
public:
    static std::shared_ptr<UIAlertController> alertControllerWithTitle(std::string title, std::string message,
                                                                       UIAlertControllerStyle preferredStyle);

    UIAlertController(std::string title, std::string message, UIAlertControllerStyle preferredStyle);

    const std::string& message() const { return message_; }
    UIAlertControllerStyle preferredStyle() const { return preferredStyle_; }

    void addAction(std::shared_ptr<UIAlertAction> action);
    const std::vector<std::shared_ptr<UIAlertAction>>& actions() const { return actions_; }

    // Where the action's button is, in the coordinates of the window that
    // shows the alert: the place a test taps. Raises an Error when the alert
    // is not in a window or the action is not its own.
    CGRect frameOfActionInWindow(const UIAlertAction& action);

    void loadView() override;
    void viewDidLayoutSubviews() override;

private:
    void addButton(const std::shared_ptr<UIAlertAction>& action);
    void layoutAlert();
    void chooseAction(const std::shared_ptr<UIAlertAction>& action);

    std::string message_;
    UIAlertControllerStyle preferredStyle_;
    std::vector<std::shared_ptr<UIAlertAction>> actions_;
    bool actionChosen_ = false;

    std::shared_ptr<UIView> box_;
    // Present only when their text is not empty.
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UILabel> messageLabel_;
    // One per action, in the same order.
    std::vector<std::shared_ptr<UIButton>> buttons_;
};

} // namespace vantrel::uikit
