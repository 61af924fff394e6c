#pragma once

#include <functional>

namespace vantrel::foundation {

// Background threads for work that must stay off the main thread. The caller
// never waits; results travel back with MainThread::invoke.
class WorkerPool {
public:
    static void run(std::function<void()> work);
};

} // namespace vantrel::foundation
