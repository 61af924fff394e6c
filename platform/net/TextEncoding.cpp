#include "platform/net/TextEncoding.h"

#include "platform/foundation/Error.h"

#include <glib.h>

namespace vantrel::net {

std::string TextEncoding::convert(std::string_view text, const std::string& to, const std::string& from,
                                  const std::string& failure) {
    gsize written = 0;
    g_autoptr(GError) error = nullptr;
    g_autofree char* converted = g_convert(text.data(), static_cast<gssize>(text.size()), to.c_str(), from.c_str(),
                                           nullptr, &written, &error);
    if (!converted) {
        foundation::raiseError("net", failure + ": " + error->message);
    }
    return std::string(converted, written);
}

} // namespace vantrel::net
