#pragma once

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Task.h"

#include <chrono>

namespace vantrel::testing {

// Pumps the main loop until the task completes and returns its outcome; its
// error is rethrown here, and a task still running at the time-out raises.
template <typename T>
T awaitTask(foundation::Task<T> task, std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    foundation::RunLoop::runUntil([&] { return task.isCompleted(); }, timeout);
    return task.result();
}

} // namespace vantrel::testing
