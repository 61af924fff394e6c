#pragma once

#include <optional>
#include <string>

namespace vantrel::display {

// Runs the application on the screen (uikit::UIApplicationMain runs it
// headless): opens the display with the program's arguments (GTK's own
// options are taken out of them), then runs uikit::UIApplicationMain with the
// rest; every window made key and visible meanwhile is shown, and all are closed
// when the loop ends, however it ends. Raises an Error when there is no
// display to open.
int WindowedApplicationMain(int argc, char* argv[], const std::optional<std::string>& principalClassName,
                            const std::string& delegateClassName);

} // namespace vantrel::display
