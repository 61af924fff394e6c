#pragma once

#include <chrono>
#include <functional>

namespace vantrel::foundation {

// The main thread's loop over GLib's default main context.
class RunLoop {
public:
    // Runs until quit() is called. Must be called on the main thread.
    static void run();
    static void quit();
    static bool isRunning();

    // Iterates the main context until the condition holds or the time-out
    // passes; returns whether the condition held. For tests and tools that
    // drive the loop step by step.
    static bool runUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

    // Handles every event that is ready now, without waiting.
    static void drain();
};

} // namespace vantrel::foundation
