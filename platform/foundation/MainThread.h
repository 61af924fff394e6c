#pragma once

#include <functional>

namespace vantrel::foundation {

// The main thread runs GLib's default main context: it is the one UI thread.
// Everything that touches views, view models or the network state runs there.
class MainThread {
public:
    // True on the thread that started the process.
    static bool isCurrent();

    // Queues the action on the main context, from any thread. It always runs
    // later from the loop, even when called on the main thread, so that work
    // handed over keeps its order and never re-enters the caller.
    static void invoke(std::function<void()> action);
};

} // namespace vantrel::foundation
