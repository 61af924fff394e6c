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
// Takes GTK's own options out of the arguments and sets GTK up as far as it
// goes without a display, on the main thread. A program whose workers open
// libraries as it starts calls it before starting them: that set-up looks up a
// symbol of the program, and a look-up waits for any library being opened
// meanwhile. WindowedApplicationMain does it when it was not done.
void PrepareDisplay(int& argc, char**& argv);

int WindowedApplicationMain(int argc, char* argv[], const std::optional<std::string>& principalClassName,
                            const std::string& delegateClassName);

} // namespace vantrel::display
