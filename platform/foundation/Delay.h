#pragma once

#include "platform/foundation/Task.h"

#include <chrono>

namespace vantrel::foundation {

// Completes after the given time without blocking any thread; the awaiting
// code resumes on the main thread. Not cancellable.
Task<void> delay(std::chrono::milliseconds duration);

} // namespace vantrel::foundation
