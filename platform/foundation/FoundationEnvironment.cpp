/*
 * Holds the single process-wide environment, created on first use. Copies are handed out under a
 * lock, so readers on any thread never see one that is half replaced.
 */
#include "platform/foundation/FoundationEnvironment.h"

#include <mutex>

namespace vantrel::foundation {
namespace {

std::mutex chosenMutex;

FoundationEnvironment& chosen() {
    static FoundationEnvironment environment;
    return environment;
}

} // namespace

FoundationEnvironment FoundationEnvironment::current() {
    std::lock_guard lock(chosenMutex);
    return chosen();
}

void FoundationEnvironment::replace(FoundationEnvironment environment) {
    std::lock_guard lock(chosenMutex);
    chosen() = std::move(environment);
}

} // namespace vantrel::foundation
