#include "platform/display/WindowedApplicationMain.h"

#include "platform/display/Display.h"
#include "platform/foundation/Error.h"
#include "platform/uikit/UIApplicationMain.h"

#include <gtk/gtk.h>

namespace vantrel::display {

void PrepareDisplay(int& argc, char**& argv) {
    // False only for arguments GTK cannot parse, which opening the display
    // reports as it parses them again.
    gtk_parse_args(&argc, &argv);
}

int WindowedApplicationMain(int argc, char* argv[], const std::optional<std::string>& principalClassName,
                            const std::string& delegateClassName) {
    if (!gtk_init_check(&argc, &argv)) {
        foundation::raiseError("Display", "cannot open the display (is DISPLAY set?)");
    }
    Display::open();
    struct Close {
        ~Close() { Display::closeWindows(); }
    } close;
    return uikit::UIApplicationMain(argc, argv, principalClassName, delegateClassName);
}

} // namespace vantrel::display
