#pragma once

#include "platform/uikit/DeviceProfile.h"

namespace vantrel::uikit {

// What the toolkit takes from its surroundings, in one object that tests and
// tools replace whole (see testing/TestEnvironment): the device it lays
// screens out for and whether animations wait for their duration.
struct UIEnvironment {
    DeviceProfile device = DeviceProfile::fromEnvironment();
    // Values are drawn final at once and completions run from the loop
    // without waiting: screens can be driven and checked step by step.
    bool animationsCompleteImmediately = false;

    // The process's environment (VANTREL_DEVICE's device) until replaced.
    static const UIEnvironment& current();
    static void replace(UIEnvironment environment);
};

} // namespace vantrel::uikit
