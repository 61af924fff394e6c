/*
 * Sends one line through the descriptor named in the environment when the first frame is shown,
 * then closes that descriptor.
 */
#include "platform/display/FirstFrameNotice.h"

#include <cstdlib>
#include <string>

#include <unistd.h>

namespace vantrel::display {

void FirstFrameNotice::frameShown() {
    static bool told = false;
    if (told) {
        return;
    }
    told = true;
    const char* named = std::getenv("VANTREL_FIRST_FRAME_FD");
    if (!named) {
        return;
    }
    int fd = -1;
    try {
        fd = std::stoi(named);
    } catch (const std::exception&) {
        return;
    }
    // Descriptors 0 to 2 are refused, so the standard streams are never written to or closed.
    if (fd > STDERR_FILENO) {
        (void)!write(fd, "drawn\n", 6);
        close(fd);
    }
}

} // namespace vantrel::display
