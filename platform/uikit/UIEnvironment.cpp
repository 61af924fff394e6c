/*
 * Holds the toolkit environment in one function-local optional. current builds the default on
 * first read, and replace swaps in another whole environment that later calls to current return.
 */
#include "platform/uikit/UIEnvironment.h"

#include <optional>

namespace vantrel::uikit {
namespace {

std::optional<UIEnvironment>& chosen() {
    static std::optional<UIEnvironment> environment;
    return environment;
}

} // namespace

const UIEnvironment& UIEnvironment::current() {
    auto& environment = chosen();
    if (!environment) {
        // Built lazily, so the default device is read from VANTREL_DEVICE at the first read rather
        // than at static start-up.
        environment.emplace();
    }
    return *environment;
}

void UIEnvironment::replace(UIEnvironment environment) {
    chosen() = std::move(environment);
}

} // namespace vantrel::uikit
