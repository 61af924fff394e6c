/*
 * Builds the app's alerts and presents them over the key window's root view controller, always
 * from a block queued with invokeOnMainThread. The message alert has one plain button; each of the
 * protocol chooser's two buttons stores its option's value before running the caller's callback.
 */
#include "app/dialogs/Dialogs.h"

#include "app/dialogs/DialogTexts.h"
#include "platform/uikit/controllers/UIAlertController.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIWindow.h"

namespace vantrel::ui {
namespace {

using namespace vantrel::uikit;

// With no key window, or a window without a root controller, the alert is dropped silently.
void presentOnKeyWindowRoot(const std::shared_ptr<UIAlertController>& alert) {
    auto window = UIApplication::sharedApplication().keyWindow();
    if (!window) {
        return;
    }
    if (auto root = window->rootViewController()) {
        root->presentViewController(alert, true, nullptr);
    }
}

} // namespace

void Dialogs::ShowAlert(std::string title, std::string message, std::string buttonText,
                        std::function<void()> callback) {
    UIApplication::sharedApplication().invokeOnMainThread(
        [title = std::move(title), message = std::move(message), buttonText = std::move(buttonText),
         callback = std::move(callback)] {
            // The callback runs before the alert is even created, not when the user dismisses it.
            if (callback) {
                callback();
            }
            auto alert = UIAlertController::alertControllerWithTitle(title, message, UIAlertControllerStyle::Alert);
            // The dismiss button has no handler of its own.
            alert->addAction(UIAlertAction::actionWithTitle(buttonText, UIAlertActionStyle::Default, nullptr));
            presentOnKeyWindowRoot(alert);
        });
}

void Dialogs::ShowOfflineAlert() {
    // No callback: the offline alert only informs.
    ShowAlert(std::string(constants::AlertTitle), std::string(constants::OfflineMessage),
              std::string(constants::AlertButtonText), nullptr);
}

void Dialogs::ShowProtocolChooser(std::function<void()> callback) {
    UIApplication::sharedApplication().invokeOnMainThread([callback = std::move(callback)] {
        auto alert = UIAlertController::alertControllerWithTitle(
            std::string(constants::ChooserTitle), std::string(constants::ChooserMessage), UIAlertControllerStyle::Alert);
        // Makes one button handler per option; each captures its own option value and the shared
        // callback.
        auto choose = [callback](std::string_view value) {
            return [callback, value](UIAlertAction&) {
                // The choice is stored before the callback runs, so the callback can read it
                // through SelectedProtocol.
                SetSelectedProtocol(std::string(value));
                if (callback) {
                    callback();
                }
            };
        };
        alert->addAction(UIAlertAction::actionWithTitle(std::string(constants::FirstOptionTitle),
                                                        UIAlertActionStyle::Default,
                                                        choose(constants::FirstOptionValue)));
        alert->addAction(UIAlertAction::actionWithTitle(std::string(constants::SecondOptionTitle),
                                                        UIAlertActionStyle::Default,
                                                        choose(constants::SecondOptionValue)));
        presentOnKeyWindowRoot(alert);
    });
}

} // namespace vantrel::ui
