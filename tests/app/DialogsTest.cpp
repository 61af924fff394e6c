/*
 * Tests the app's dialogs in a real window whose root controller presents them. Each alert is read
 * back from the root's presented controller, and its buttons are tapped by synthesised touches at
 * their on-screen frames. settle runs the main loop for 20 ms so that queued presentations and
 * dismissals happen before each check. The tests cover the protocol chooser storing its choice
 * before the callback, an alert asked for from a worker thread, and a second alert refused while
 * one is shown.
 */
#include "app/AppConstants.h"
#include "app/dialogs/Dialogs.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/UIWindow.h"
#include "platform/uikit/controllers/UIAlertController.h"
#include "platform/uikit/testing/EventSynthesis.h"
#include "platform/uikit/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <thread>

using namespace vantrel;
using namespace vantrel::uikit;
using ui::Dialogs;

namespace {

class DialogsTest : public ::testing::Test {
protected:
    TestEnvironment environment_;

    void SetUp() override {
        window_ = std::make_shared<UIWindow>(UIScreen::mainScreen().bounds());
        root_ = std::make_shared<UIViewController>();
        window_->setRootViewController(root_);
        window_->makeKeyAndVisible();
    }

    // A predicate that is never true makes runUntil run the full 20 ms.
    void settle() { foundation::RunLoop::runUntil([] { return false; }, std::chrono::milliseconds(20)); }

    std::shared_ptr<UIAlertController> shown() {
        return std::dynamic_pointer_cast<UIAlertController>(root_->presentedViewController());
    }

    // Taps the action's button where it is on screen, as a user would.
    void tap(const std::string& actionTitle) {
        auto alert = shown();
        ASSERT_TRUE(alert);
        for (const auto& action : alert->actions()) {
            if (action->title() == actionTitle) {
                // The frame is in window coordinates, and the tap lands at its centre.
                CGRect frame = alert->frameOfActionInWindow(*action);
                ASSERT_TRUE(tapAt(*window_, {frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2}));
                settle();
                return;
            }
        }
        // Reached only when no action has that title.
        FAIL() << "no action " << actionTitle;
    }

    std::shared_ptr<UIWindow> window_;
    std::shared_ptr<UIViewController> root_;
};

} // namespace

TEST_F(DialogsTest, ChooserStoresTheOptionValueBeforeTheCallback) {
    EXPECT_FALSE(Dialogs::SelectedProtocol().has_value());  // nothing chosen yet: none, not empty

    std::optional<std::string> seenByCallback;
    // The callback reads SelectedProtocol, so the value it sees shows that the choice was stored
    // before it ran.
    Dialogs::ShowProtocolChooser([&] { seenByCallback = Dialogs::SelectedProtocol(); });
    settle();
    ASSERT_TRUE(shown());
    EXPECT_EQ(shown()->title(), ui::constants::ChooserTitle);
    ASSERT_EQ(shown()->actions().size(), 2u);
    tap(std::string(ui::constants::SecondOptionTitle));
    EXPECT_EQ(seenByCallback, std::string(ui::constants::SecondOptionValue));
    EXPECT_FALSE(shown());

    // A null callback is accepted, and the choice is still stored.
    Dialogs::ShowProtocolChooser(nullptr);
    settle();
    tap(std::string(ui::constants::FirstOptionTitle));
    EXPECT_EQ(Dialogs::SelectedProtocol(), std::string(ui::constants::FirstOptionValue));
}

TEST_F(DialogsTest, AlertFromAWorkerIsShownOnTheMainThreadAndDismissedByItsButton) {
    bool callbackOnMain = false;
    // ShowAlert is called off the main thread and returns without presenting anything there.
    std::thread worker([&] {
        Dialogs::ShowAlert("Title", "Message", "Close", [&] { callbackOnMain = foundation::MainThread::isCurrent(); });
    });
    worker.join();
    EXPECT_FALSE(shown());  // handed to the main loop, not built on the worker
    settle();
    auto alert = shown();
    ASSERT_TRUE(alert);
    // Checked before the tap: by the time the alert is shown, the callback has already run, and it
    // ran on the main thread.
    EXPECT_TRUE(callbackOnMain);
    EXPECT_EQ(alert->title(), "Title");
    EXPECT_EQ(alert->message(), "Message");
    EXPECT_EQ(alert->preferredStyle(), UIAlertControllerStyle::Alert);
    ASSERT_EQ(alert->actions().size(), 1u);
    tap("Close");
    EXPECT_FALSE(shown());
}

TEST_F(DialogsTest, ASecondAlertWhileOneIsShownIsNotShown) {
    Dialogs::ShowOfflineAlert();
    // Asked for while the offline alert is queued or shown, so it is dropped.
    Dialogs::ShowAlert("Second", "never seen", "OK", nullptr);
    settle();
    ASSERT_TRUE(shown());
    EXPECT_EQ(shown()->message(), ui::constants::OfflineMessage);
    tap(std::string(ui::constants::AlertButtonText));
    settle();
    EXPECT_FALSE(shown());  // the refused one does not come back later
}
