#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/UnhandledErrors.h"

#include <atomic>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

namespace vantrel::foundation {

template <typename T>
class Task;
template <typename T>
class TaskCompletionSourceBase;

namespace detail {

// State shared by a running operation and its Task handle. It lives on the
// main thread: completions from other threads are handed over first.
struct TaskStateBase {
    std::coroutine_handle<> continuation;
    std::exception_ptr error;
    bool done = false;
    bool observed = false;  // an awaiter took the outcome
    bool released = false;  // the Task handle is gone: nobody can await any more

    void finish() {
        done = true;
        if (continuation) {
            auto next = std::exchange(continuation, {});
            observed = true;
            next.resume();
        } else if (error && released) {
            UnhandledErrors::raise(error);
        }
    }

    void releaseHandle() {
        released = true;
        if (done && error && !observed) {
            observed = true;
            UnhandledErrors::raise(error);
        }
    }
};

template <typename T>
struct TaskState : TaskStateBase {
    std::optional<T> value;
    T take() {
        if (error) {
            std::rethrow_exception(error);
        }
        return std::move(*value);
    }
};

template <>
struct TaskState<void> : TaskStateBase {
    void take() {
        if (error) {
            std::rethrow_exception(error);
        }
    }
};

// Runs the completion on the main thread: at once when already there,
// otherwise through the main context.
template <typename State, typename Fill>
void completeOnMain(std::shared_ptr<State> state, Fill fill) {
    if (MainThread::isCurrent()) {
        fill(*state);
        state->finish();
    } else {
        MainThread::invoke([state = std::move(state), fill = std::move(fill)]() mutable {
            fill(*state);
            state->finish();
        });
    }
}

template <typename T>
struct PromiseBase {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();

    // Eager: the body runs inside the call until its first real wait.
    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <typename Promise>
        void await_suspend(std::coroutine_handle<Promise> handle) noexcept {
            // Free the frame before resuming whoever waits, so a long chain of
            // awaits does not keep every finished frame alive.
            auto state = handle.promise().state;
            handle.destroy();
            state->finish();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }

    void unhandled_exception() { state->error = std::current_exception(); }
};

} // namespace detail

// The result of an asynchronous operation, awaitable with co_await.
//
// - The operation starts at once and runs synchronously up to its first wait
//   on something not yet complete; only then does control return to the caller.
// - Awaiting an operation that has already completed continues without waiting.
// - Continuations run on the main thread.
// - Dropping the Task without awaiting it is fire-and-forget: the operation
//   still runs to its end, and an error it ends with is raised on
//   UnhandledErrors instead of being lost.
template <typename T>
class [[nodiscard]] Task {
public:
    using State = detail::TaskState<T>;

    struct promise_type : detail::PromiseBase<T> {
        Task get_return_object() { return Task(this->state); }
        template <typename U>
        void return_value(U&& value) {
            this->state->value.emplace(std::forward<U>(value));
        }
    };

    Task(Task&& other) noexcept : state_(std::move(other.state_)) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            release();
            state_ = std::move(other.state_);
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { release(); }

    bool isCompleted() const { return state_ && state_->done; }

    // The outcome of a completed task; throws its error. For tests and for
    // code that has checked isCompleted().
    T result() {
        if (!isCompleted()) {
            raiseError("Task", "result read before the task completed");
        }
        state_->observed = true;
        return state_->take();
    }

    // An explicit fire-and-forget, for readers of the call site.
    void detach() && { release(); }

    bool await_ready() const noexcept { return state_->done; }
    void await_suspend(std::coroutine_handle<> awaiting) noexcept { state_->continuation = awaiting; }
    T await_resume() {
        state_->observed = true;
        return state_->take();
    }

private:
    friend class TaskCompletionSourceBase<T>;
    explicit Task(std::shared_ptr<State> state) : state_(std::move(state)) {}

    void release() {
        if (state_) {
            state_->releaseHandle();
            state_.reset();
        }
    }

    std::shared_ptr<State> state_;
};

template <>
struct Task<void>::promise_type : detail::PromiseBase<void> {
    Task get_return_object() { return Task(this->state); }
    void return_void() {}
};

// Completes a Task from a callback (an I/O completion, a timer). May be
// completed from any thread; the awaiting code resumes on the main thread.
// Only the first completion counts.
template <typename T>
class TaskCompletionSourceBase {
public:
    Task<T> task() const { return Task<T>(state_); }

    void setException(std::exception_ptr error) {
        if (claim()) {
            detail::completeOnMain(state_, [error](auto& state) { state.error = error; });
        }
    }
    void setError(const Error& error) { setException(std::make_exception_ptr(error)); }

protected:
    bool claim() { return !claimed_->exchange(true); }

    std::shared_ptr<detail::TaskState<T>> state_ = std::make_shared<detail::TaskState<T>>();
    std::shared_ptr<std::atomic<bool>> claimed_ = std::make_shared<std::atomic<bool>>(false);
};

template <typename T>
class TaskCompletionSource : public TaskCompletionSourceBase<T> {
public:
    template <typename U = T>
    void setResult(U&& value) {
        if (this->claim()) {
            detail::completeOnMain(this->state_, [value = std::forward<U>(value)](auto& state) mutable {
                state.value.emplace(std::move(value));
            });
        }
    }
};

template <>
class TaskCompletionSource<void> : public TaskCompletionSourceBase<void> {
public:
    void setResult() {
        if (claim()) {
            detail::completeOnMain(state_, [](auto&) {});
        }
    }
};

} // namespace vantrel::foundation
