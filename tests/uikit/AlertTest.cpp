/*
 * Tests alerts presented on WindowFixture's root controller. They check that the action buttons
 * sit in a box centred in the window. They check that a tap dismisses the alert before its handler
 * runs, and that touches outside the buttons reach nothing. They check that alerts requested from
 * a worker thread are handed to the main thread, where only the first is shown. The fixture
 * supplies root, window, tapAt, settle, idle and diagnostics.
 */
#include "WindowFixture.h"

#include "platform/foundation/MainThread.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/controllers/UIAlertController.h"
#include "platform/uikit/testing/EventSynthesis.h"

#include <gtest/gtest.h>

#include <thread>

using namespace vantrel::uikit;

namespace {

CGPoint centerOf(CGRect rect) {
    return rect.center();
}

} // namespace

using AlertTest = WindowFixture;

TEST_F(AlertTest, TappingAnActionDismissesTheAlertAndThenRunsItsHandler) {
    std::vector<std::string> handled;
    // Starts true, so the final check fails if the second handler never runs and so never records
    // the state.
    bool presentedWhenHandled = true;
    auto alert = UIAlertController::alertControllerWithTitle("Protocol", "Choose one", UIAlertControllerStyle::Alert);
    alert->addAction(UIAlertAction::actionWithTitle("First", UIAlertActionStyle::Default,
                                                    [&](UIAlertAction& action) { handled.push_back(action.title()); }));
    alert->addAction(UIAlertAction::actionWithTitle("Second", UIAlertActionStyle::Default, [&](UIAlertAction& action) {
        handled.push_back(action.title());
        // Records whether, at the moment the handler runs, the alert is still presented or its
        // view still sits in a window; both must be gone by then.
        presentedWhenHandled = root->presentedViewController() != nullptr || alert->view()->window() != nullptr;
    }));
    bool shown = false;
    root->presentViewController(alert, true, [&] { shown = true; });
    ASSERT_TRUE(settle([&] { return shown; }));

    // Both frames are in window coordinates, so they can be compared with the window's bounds and
    // passed to tapAt.
    CGRect first = alert->frameOfActionInWindow(*alert->actions()[0]);
    CGRect second = alert->frameOfActionInWindow(*alert->actions()[1]);
    // Two buttons share a row of a box centred in the window.
    EXPECT_EQ(first.minY(), second.minY());
    // The two buttons touch each other: the first one's right edge is the second one's left edge.
    EXPECT_EQ(first.maxX(), second.minX());
    // The middle of the pair of buttons is the window's horizontal centre.
    EXPECT_DOUBLE_EQ((first.minX() + second.maxX()) / 2, window->bounds().midX());
    EXPECT_GT(first.minY(), window->bounds().minY());
    EXPECT_LT(first.maxY(), window->bounds().maxY());

    EXPECT_TRUE(tapAt(centerOf(second)));
    // The tap was taken, but no handler has run yet, because the alert first has to finish
    // leaving.
    EXPECT_TRUE(handled.empty());  // only once the alert has gone
    // A second tap while it leaves chooses nothing more.
    tapAt(centerOf(first));
    // Waits for the handler, then idles so that any later handler from the first tap would also
    // have run before the check.
    ASSERT_TRUE(settle([&] { return !handled.empty(); }));
    idle();
    EXPECT_EQ(handled, (std::vector<std::string>{"Second"}));
    EXPECT_FALSE(presentedWhenHandled);
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(AlertTest, TouchesOutsideTheBoxReachNothing) {
    bool rootTapped = false;
    root->view()->setOnTap([&] { rootTapped = true; });
    auto alert = UIAlertController::alertControllerWithTitle("Title", "", UIAlertControllerStyle::Alert);
    bool handled = false;
    alert->addAction(UIAlertAction::actionWithTitle("OK", UIAlertActionStyle::Default,
                                                    [&](UIAlertAction&) { handled = true; }));
    // Presented without animation, so it is on screen at once and the taps below meet it directly.
    root->presentViewController(alert, false, {});

    // A point near the window's corner, outside the box, is not taken, and the root's tap handler
    // must not see it.
    EXPECT_FALSE(tapAt({2, 2}));
    // Inside the box but off the button: no action either.
    CGRect button = alert->frameOfActionInWindow(*alert->actions()[0]);
    // A point 10 points above the button, still inside the box.
    EXPECT_FALSE(tapAt({button.midX(), button.minY() - 10}));
    idle();
    EXPECT_FALSE(rootTapped);
    EXPECT_FALSE(handled);
    EXPECT_EQ(root->presentedViewController(), alert);
}

TEST_F(AlertTest, AlertsRequestedFromAWorkerShowOnlyTheFirst) {
    auto requestAlert = [](const std::string& message) {
        // The block is queued for the main thread; the check inside it confirms that it really
        // runs there.
        UIApplication::sharedApplication().invokeOnMainThread([message] {
            EXPECT_TRUE(vantrel::foundation::MainThread::isCurrent());
            auto alert = UIAlertController::alertControllerWithTitle("Title", message, UIAlertControllerStyle::Alert);
            alert->addAction(UIAlertAction::actionWithTitle("OK", UIAlertActionStyle::Default));
            UIApplication::sharedApplication().keyWindow()->rootViewController()->presentViewController(alert, true,
                                                                                                         {});
        });
    };
    std::thread worker([&] {
        requestAlert("first");
        requestAlert("second");
    });
    worker.join();
    // The worker has finished, but nothing is presented yet, because both requests only queued
    // work.
    EXPECT_EQ(root->presentedViewController(), nullptr);  // handed over, not run inside the call

    // Only the first alert is presented; the second request, made while the first is shown, is
    // expected to leave exactly one diagnostic.
    ASSERT_TRUE(settle([&] { return diagnostics.size() == 1; }));
    auto shown = std::dynamic_pointer_cast<UIAlertController>(root->presentedViewController());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->message(), "first");

    // Its one action dismisses it without a handler.
    EXPECT_TRUE(tapAt(*window, centerOf(shown->frameOfActionInWindow(*shown->actions()[0]))));
    ASSERT_TRUE(settle([&] { return root->presentedViewController() == nullptr; }));
}
