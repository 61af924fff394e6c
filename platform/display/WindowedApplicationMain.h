#pragma once

#include <optional>
#include <string>

namespace vantrel::display {

// Takes GTK's own options out of the arguments and sets GTK up as far as it
// goes without a display, on the main thread. A program whose workers open
// libraries as it starts calls it before starting them: that set-up looks a
// symbol up through the loader, which waits for the whole of any library
// being opened meanwhile. WindowedApplicationMain does it when not yet done.
void PrepareDisplay(int& argc, char**& argv);

// Runs the application on the screen (uikit::UIApplicationMain runs it
// headless): opens the display with the program's arguments (GTK's own
// options are taken out of them), then runs uikit::UIApplicationMain with the
// rest; every window made key and visible meanwhile is shown, and all are closed
// when the loop ends, however it ends. Raises an Error when there is no
// display to open.
int WindowedApplicationMain(int argc, char* argv[], const std::optional<std::string>& principalClassName,
                            const std::string& delegateClassName);

} // namespace vantrel::display
