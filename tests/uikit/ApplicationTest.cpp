/*
 * Checks the shared application's window bookkeeping and how it defers work onto the main thread.
 * One test makes two windows key in turn, then releases the key one; the other queues an action
 * from a worker thread and from the main thread, then drives the run loop until both have run.
 */
#include "platform/foundation/MainThread.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIWindow.h"
#include "platform/uikit/testing/EventSynthesis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

using namespace vantrel::uikit;
using vantrel::foundation::MainThread;
using vantrel::foundation::RunLoop;
using namespace std::chrono_literals;

TEST(ApplicationTest, KeyWindowIsTheLastMadeKeyWhileItLives) {
    auto& application = UIApplication::sharedApplication();
    auto first = std::make_shared<UIWindow>();
    auto second = std::make_shared<UIWindow>();
    EXPECT_TRUE(first->isHidden());
    EXPECT_EQ(application.keyWindow(), nullptr);
    // With no window shown, a synthesized tap hits nothing and reports false.
    EXPECT_FALSE(tapAt({1, 1}));

    first->makeKeyAndVisible();
    EXPECT_FALSE(first->isHidden());
    EXPECT_TRUE(first->isKeyWindow());
    second->makeKeyAndVisible();
    EXPECT_FALSE(first->isKeyWindow());
    EXPECT_EQ(application.keyWindow(), second);

    {
        auto windows = application.windows();
        EXPECT_NE(std::find(windows.begin(), windows.end(), first), windows.end());
        EXPECT_NE(std::find(windows.begin(), windows.end(), second), windows.end());
    }

    // Dropping the last reference ends the window, and key status is not handed back to first.
    second.reset();
    EXPECT_EQ(application.keyWindow(), nullptr);
    EXPECT_EQ(application.windows(), (std::vector<std::shared_ptr<UIWindow>>{first}));
}

TEST(ApplicationTest, InvokeOnMainThreadRunsLaterOnTheMainThread) {
    std::atomic<int> ran{0};
    std::atomic<bool> onMain{true};
    auto action = [&] {
        onMain = onMain && MainThread::isCurrent();
        ++ran;
    };
    std::thread worker([&] { UIApplication::sharedApplication().invokeOnMainThread(action); });
    worker.join();
    UIApplication::sharedApplication().invokeOnMainThread(action);
    // Neither call runs the action at once, not even the one made on the main thread.
    EXPECT_EQ(ran, 0);
    // The two-second limit stops a lost action from hanging the test.
    ASSERT_TRUE(RunLoop::runUntil([&] { return ran == 2; }, 2s));
    EXPECT_TRUE(onMain);
}
