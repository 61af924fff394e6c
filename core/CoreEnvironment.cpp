/*
 * Holds one function-local environment, made at first use, which current returns and replace
 * overwrites.
 */
#include "core/CoreEnvironment.h"

namespace vantrel::core {
namespace {

CoreEnvironment& chosen() {
    static CoreEnvironment environment;
    return environment;
}

} // namespace

CoreEnvironment& CoreEnvironment::current() {
    return chosen();
}

void CoreEnvironment::replace(CoreEnvironment environment) {
    // Assigning in place keeps references from current valid across a replace.
    chosen() = std::move(environment);
}

} // namespace vantrel::core
