#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace vantrel::foundation {

// A one-shot or repeating timer on the main context. Dropping the Timer
// object cancels it; a fired one-shot timer is simply spent.
class Timer {
public:
    Timer() = default;
    Timer(Timer&&) noexcept;
    Timer& operator=(Timer&&) noexcept;
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    ~Timer();

    static Timer once(std::chrono::milliseconds delay, std::function<void()> action);
    // The action returns false to stop repeating.
    static Timer repeating(std::chrono::milliseconds interval, std::function<bool()> action);

    void cancel();
    bool isActive() const;

private:
    explicit Timer(unsigned sourceId) : sourceId_(sourceId) {}
    unsigned sourceId_ = 0;
    // Shared with the source so that firing and cancelling agree on liveness.
    std::shared_ptr<bool> alive_;
};

} // namespace vantrel::foundation
