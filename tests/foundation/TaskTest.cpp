/*
 * Checks Task coroutines. A task runs inside the call that starts it until it awaits something
 * unfinished. A completion set on another thread resumes its awaiter only when the main loop
 * turns. An error reaches whoever awaits the task, and an error in a detached task reaches the
 * UnhandledErrors subscribers. The file also checks that delay lets other queued work run while it
 * waits, that WorkerPool hands results and errors back through the main thread, and that
 * background work runs at the lowest priority.
 */
#include "platform/foundation/Delay.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Task.h"
#include "platform/foundation/UnhandledErrors.h"
#include "platform/foundation/WorkerPool.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

using namespace vantrel::foundation;
using namespace std::chrono_literals;

namespace {

// Records its steps so that the tests can see which part ran inside the call and which ran after
// the source completed.
Task<int> answerAfter(TaskCompletionSource<int>& source, std::vector<std::string>& trace) {
    trace.push_back("before wait");
    int value = co_await source.task();
    trace.push_back("after wait");
    // With 41 set on the source, the task's result is 42.
    co_return value + 1;
}

Task<int> immediate(int value) {
    co_return value;
}

Task<void> fireAndForgetFailure(TaskCompletionSource<int>& source) {
    co_await source.task();
    Error::raise(Error(std::string("lost?"), nullptr, "Test"));
}

} // namespace

TEST(TaskTest, RunsSynchronouslyUntilItsFirstRealWait) {
    std::vector<std::string> trace;
    TaskCompletionSource<int> source;
    Task<int> task = answerAfter(source, trace);
    trace.push_back("caller goes on");

    EXPECT_EQ(trace, (std::vector<std::string>{"before wait", "caller goes on"}));
    EXPECT_FALSE(task.isCompleted());

    // Completed on the main thread, the awaiting coroutine resumes inside setResult: the task is
    // done without the loop turning.
    source.setResult(41);
    EXPECT_TRUE(task.isCompleted());
    EXPECT_EQ(task.result(), 42);
    EXPECT_EQ(trace.back(), "after wait");
}

TEST(TaskTest, AwaitingACompletedOperationDoesNotWait) {
    std::vector<std::string> trace;
    auto outer = [&]() -> Task<int> {
        Task<int> done = immediate(7);
        EXPECT_TRUE(done.isCompleted());
        int value = co_await done;
        trace.push_back("continued inside the call");
        co_return value;
    };
    Task<int> task = outer();
    // Nothing to wait for anywhere: the whole chain finished inside the call.
    EXPECT_TRUE(task.isCompleted());
    EXPECT_EQ(trace.size(), 1u);
    EXPECT_EQ(task.result(), 7);
}

TEST(TaskTest, ContinuationResumesOnTheMainThreadWhenCompletedElsewhere) {
    TaskCompletionSource<int> source;
    std::thread::id resumedOn;
    auto waiter = [&]() -> Task<void> {
        co_await source.task();
        resumedOn = std::this_thread::get_id();
    };
    Task<void> task = waiter();

    // The same completion, set from a worker thread.
    std::thread worker([&] { source.setResult(1); });
    worker.join();
    // The completion was handed to the main context; nothing ran on the worker.
    EXPECT_FALSE(task.isCompleted());
    ASSERT_TRUE(RunLoop::runUntil([&] { return task.isCompleted(); }, 2s));
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
    EXPECT_TRUE(MainThread::isCurrent());
}

TEST(TaskTest, ErrorsReachTheAwaiterAndFireAndForgetErrorsReachTheUnhandledEvent) {
    // Awaited: the error is rethrown where the task is awaited.
    TaskCompletionSource<int> awaited;
    auto awaiting = [&]() -> Task<std::string> {
        try {
            co_await fireAndForgetFailure(awaited);
        } catch (const Error& error) {
            co_return *error.message();
        }
        co_return "no error";
    };
    // awaited.setResult(0) runs on the main thread, so the inner task raises and the outer one
    // catches "lost?" inside that call; result() is ready without a loop turn.
    Task<std::string> caught = awaiting();
    awaited.setResult(0);
    EXPECT_EQ(caught.result(), "lost?");

    // Dropped: nobody can await it, so its error goes to the unhandled-error event.
    std::vector<std::string> unhandled;
    int token = UnhandledErrors::subscribe([&](const Error& error) {
        unhandled.push_back(error.category() + ":" + error.message().value_or(""));
        EXPECT_TRUE(error.stackTrace().has_value());
    });
    TaskCompletionSource<int> dropped;
    // No one can await a detached task, so its error has nowhere to go but the event.
    fireAndForgetFailure(dropped).detach();
    EXPECT_TRUE(unhandled.empty());
    // The error reaches the subscriber during setResult, as category "Test" with message "lost?",
    // so unsubscribing straight after loses nothing.
    dropped.setResult(0);
    UnhandledErrors::unsubscribe(token);
    EXPECT_EQ(unhandled, (std::vector<std::string>{"Test:lost?"}));
}

TEST(TaskTest, DelayWaitsWithoutBlockingTheLoop) {
    bool otherWorkRan = false;
    // Queued before the delay starts; it runs only if the loop keeps turning during the wait.
    MainThread::invoke([&] { otherWorkRan = true; });
    auto start = std::chrono::steady_clock::now();
    Task<void> waited = delay(50ms);
    EXPECT_FALSE(waited.isCompleted());
    ASSERT_TRUE(RunLoop::runUntil([&] { return waited.isCompleted(); }, 2s));
    EXPECT_TRUE(otherWorkRan);
    // The check allows 5ms less than the 50ms asked for.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 45ms);
}

TEST(TaskTest, WorkerResultsComeBackThroughTheMainThread) {
    TaskCompletionSource<std::thread::id> source;
    // The worker sets the result, and the task is read on the main thread after the loop turns.
    WorkerPool::run([&] { source.setResult(std::this_thread::get_id()); });
    Task<std::thread::id> task = source.task();
    ASSERT_TRUE(RunLoop::runUntil([&] { return task.isCompleted(); }, 2s));
    EXPECT_NE(task.result(), std::this_thread::get_id());

    // The same through a task of the work itself, its error included.
    Task<std::thread::id> ran = WorkerPool::runAsync([] { return std::this_thread::get_id(); });
    // The worker's error is kept on the task, and result() raises it again as an Error.
    Task<int> failed = WorkerPool::runAsync([]() -> int { raiseError("Test", "failed on a worker"); });
    ASSERT_TRUE(RunLoop::runUntil([&] { return ran.isCompleted() && failed.isCompleted(); }, 2s));
    EXPECT_NE(ran.result(), std::this_thread::get_id());
    EXPECT_THROW(failed.result(), Error);
}

// Work done ahead of need runs at the lowest priority, and its thread is never
// lent to the other workers, whose work would then run as slowly.
TEST(TaskTest, BackgroundWorkRunsLoweredAndLeavesTheOtherWorkersAsTheyWere) {
    // Reads the nice value of the calling thread alone, by its thread id, not of the whole
    // process.
    auto niceness = [] { return getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())); };
    TaskCompletionSource<int> background;
    WorkerPool::runInBackground([&] { background.setResult(niceness()); });
    Task<int> lowered = background.task();
    ASSERT_TRUE(RunLoop::runUntil([&] { return lowered.isCompleted(); }, 2s));
    // 19 is the highest nice value, the lowest scheduling priority.
    EXPECT_EQ(lowered.result(), 19);

    // An idle thread of a shared pool goes to any pool after half a second.
    std::this_thread::sleep_for(700ms);
    const int before = niceness();
    // Each run must report the main thread's nice value, so none of them ran on a thread still
    // lowered by the background work.
    for (int i = 0; i < 8; ++i) {
        Task<int> ran = WorkerPool::runAsync(niceness);
        ASSERT_TRUE(RunLoop::runUntil([&] { return ran.isCompleted(); }, 2s));
        EXPECT_EQ(ran.result(), before) << i;
    }
}
