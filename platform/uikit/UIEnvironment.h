#pragma once

#include "platform/uikit/DeviceProfile.h"

namespace vantrel::uikit {

// What the toolkit takes from its surroundings, in one object that tests and
// tools replace whole (see testing/TestEnvironment): the device it lays
// screens out for, whether animations wait for their duration and whether
// an on-screen keyboard covers part of the window while typing.
struct UIEnvironment {
    DeviceProfile device = DeviceProfile::fromEnvironment();
    // Values are drawn final at once and completions run from the loop
    // without waiting: screens can be driven and checked step by step.
    bool animationsCompleteImmediately = false;
    // A window on a desktop is typed into from a physical keyboard; a touch
    // device shows one on the screen, and only then do the keyboard notices
    // come (see UIWindow::firstResponder).
    bool onScreenKeyboard = false;

    // The process's environment (VANTREL_DEVICE's device) until replaced.
    static const UIEnvironment& current();
    static void replace(UIEnvironment environment);
};

} // namespace vantrel::uikit
