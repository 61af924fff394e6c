/*
 * Returns the kernel's random bytes as lowercase hex text, two characters per byte.
 */
#include "tools/portal-demo/RandomText.h"

#include "platform/foundation/Error.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace vantrel::demo {

std::string randomText(std::size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    std::size_t filled = 0;
    while (filled < bytes) {
        // getrandom may fill less than asked, so the loop adds what it got. An interrupted call is
        // retried, and any other failure raises an Error.
        ssize_t got = getrandom(buffer.data() + filled, bytes - filled, 0);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            foundation::raiseError("Random", std::string("getrandom failed: ") + std::strerror(errno));
        }
        filled += static_cast<std::size_t>(got);
    }
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes * 2);
    for (unsigned char byte : buffer) {
        // The high nibble comes first, so byte 0xa5 gives "a5".
        text += digits[byte >> 4];
        text += digits[byte & 0x0f];
    }
    return text;
}

} // namespace vantrel::demo
