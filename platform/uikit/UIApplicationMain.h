#pragma once

#include <optional>
#include <string>

namespace vantrel::uikit {

// Runs the application. The principal class must be the platform's
// application class (none names it). The delegate is made by its native
// class name through the class registry (its `init`), which is sealed first;
// the window is made at the screen's size. Then, from the main loop: the
// window goes to the delegate through setWindow:, the delegate is sent
// application:didFinishLaunchingWithOptions: (no options) and
// applicationDidBecomeActive:; each only when the delegate answers it. The
// loop runs until UIApplication::terminate. The first exception to escape an
// operation that UIKit reached through the registry meanwhile ends the loop
// and is raised from here to the caller. Returns 0 after a termination.
// Errors before the loop (an unknown class, a refused init) raise at once.
int UIApplicationMain(int argc, char* argv[], const std::optional<std::string>& principalClassName,
                      const std::string& delegateClassName);

} // namespace vantrel::uikit
