#include "platform/webkit/WebKitSandbox.h"

#include "platform/foundation/Error.h"

#include <glib.h>
#include <sys/un.h>

#include <string>
#include <string_view>

namespace vantrel::webkit {
namespace {

// The longest socket the sandbox binds under the user's runtime directory:
// the proxy of the accessibility bus, whose name ends in six random letters.
constexpr std::string_view LongestSocket = "/webkitgtk/a11y-proxy-XXXXXX";

} // namespace

// The failures the sandbox cannot recover from are the ones its socket
// addresses make: an address longer than a Unix socket takes leaves its bus
// proxies unable to listen, and the launcher then ends the process. That is
// known exactly from the runtime directory, without starting anything. A
// trial engine in a child process would also catch failures nobody foresaw,
// but it would cost a whole engine's start on every launch of the app, and
// the page area would stay empty meanwhile.
void WebKitSandbox::ensureItCanStart() {
    const std::string runtime = g_get_user_runtime_dir();
    constexpr std::size_t room = sizeof(sockaddr_un::sun_path) - 1;
    if (runtime.size() + LongestSocket.size() > room) {
        foundation::raiseError("WebKit", "the web engine's sandbox cannot start: the runtime directory " + runtime +
                                             " is " + std::to_string(runtime.size()) +
                                             " characters long, and its sockets need it to be at most " +
                                             std::to_string(room - LongestSocket.size()));
    }
}

} // namespace vantrel::webkit
