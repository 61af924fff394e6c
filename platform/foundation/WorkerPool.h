#pragma once

#include "platform/foundation/Task.h"

#include <exception>
#include <functional>
#include <memory>
#include <type_traits>

namespace vantrel::foundation {

// Background threads for work that must stay off the main thread. The caller
// never waits; results travel back with MainThread::invoke.
class WorkerPool {
public:
    static void run(std::function<void()> work);

    // Work done ahead of need, which nothing waits for: on a worker of the
    // lowest priority, one piece after the other, so that it never takes a
    // processor from the main thread (an animation's frames) or from the
    // other workers; it runs on a processor left idle.
    static void runInBackground(std::function<void()> work);

    // Runs the work on a worker; the task completes on the main thread with
    // its result or its error. The work must not touch main-thread state.
    template <typename Work>
    static Task<std::invoke_result_t<Work&>> runAsync(Work work);

    // Frees the value on a worker: a structure of thousands of objects takes
    // milliseconds to free, which the main loop need not wait for. What it
    // owns must be safe to destroy off the main thread.
    template <typename Value>
    static void release(Value value);
};

template <typename Value>
void WorkerPool::release(Value value) {
    run([held = std::make_shared<Value>(std::move(value))]() mutable { held.reset(); });
}

template <typename Work>
Task<std::invoke_result_t<Work&>> WorkerPool::runAsync(Work work) {
    using Result = std::invoke_result_t<Work&>;
    TaskCompletionSource<Result> done;
    Task<Result> task = done.task();
    run([done, work = std::move(work)]() mutable {
        try {
            if constexpr (std::is_void_v<Result>) {
                work();
                done.setResult();
            } else {
                done.setResult(work());
            }
        } catch (...) {
            done.setException(std::current_exception());
        }
    });
    return task;
}

} // namespace vantrel::foundation
