/*
 * Checks that work queued with MainThread::invoke runs on the main thread in the order it was
 * queued, that timers fire, repeat and cancel, and that RunLoop::run returns after quit. Nothing
 * queued runs until the test thread turns the loop itself, with runUntil or run, so each test
 * first queues its work and then drives the loop.
 */
#include "platform/foundation/MainThread.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace vantrel::foundation;
using namespace std::chrono_literals;

TEST(LoopTest, InvokeFromAnyThreadRunsOnTheMainThreadInOrder) {
    std::vector<int> order;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) {
            MainThread::invoke([&order, i] {
                EXPECT_TRUE(MainThread::isCurrent());
                order.push_back(i);
            });
        }
    });
    worker.join();
    MainThread::invoke([&] { order.push_back(3); });
    // Even the call made on the main thread is only queued: nothing has run yet, because the loop
    // has not turned.
    EXPECT_TRUE(order.empty());
    ASSERT_TRUE(RunLoop::runUntil([&] { return order.size() == 4; }, 2s));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

TEST(LoopTest, TimersFireRepeatAndCancel) {
    int fired = 0;
    int repeats = 0;
    Timer once = Timer::once(10ms, [&] { ++fired; });
    // The callback's result decides whether the timer goes on: it returns true after the first and
    // second firing and false after the third, so it fires exactly three times.
    Timer repeating = Timer::repeating(5ms, [&] { return ++repeats < 3; });
    Timer cancelled = Timer::once(10ms, [&] { ADD_FAILURE() << "cancelled timer fired"; });
    cancelled.cancel();

    ASSERT_TRUE(RunLoop::runUntil([&] { return fired == 1 && repeats == 3; }, 2s));
    EXPECT_FALSE(once.isActive());
    EXPECT_FALSE(repeating.isActive());
    // Turning the loop 30ms longer shows that the stopped repeating timer does not fire a fourth
    // time.
    RunLoop::runUntil([] { return false; }, 30ms);
    EXPECT_EQ(repeats, 3);
}

TEST(LoopTest, RunReturnsAfterQuit) {
    // quit is called from a timer inside the loop, because run does not return on its own.
    Timer stop = Timer::once(10ms, [] { RunLoop::quit(); });
    RunLoop::run();
    EXPECT_FALSE(RunLoop::isRunning());
}
