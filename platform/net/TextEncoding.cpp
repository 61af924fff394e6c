/*
 * Converts text between character sets with g_convert; on failure it raises an error built from
 * the caller's wording and a fixed phrase for the kind of failure.
 */
#include "platform/net/TextEncoding.h"

#include "platform/foundation/Error.h"

#include <glib.h>

namespace vantrel::net {
namespace {

// Maps GLib's conversion error codes to fixed phrases; any other error, including one outside
// G_CONVERT_ERROR, gets the generic phrase.
std::string reason(const GError* error) {
    if (g_error_matches(error, G_CONVERT_ERROR, G_CONVERT_ERROR_NO_CONVERSION)) {
        return "the character set is not supported";
    }
    if (g_error_matches(error, G_CONVERT_ERROR, G_CONVERT_ERROR_ILLEGAL_SEQUENCE)) {
        return "the text holds bytes that are not valid in its character set";
    }
    if (g_error_matches(error, G_CONVERT_ERROR, G_CONVERT_ERROR_PARTIAL_INPUT)) {
        return "the text ends inside a character";
    }
    return "the text cannot be converted";
}

} // namespace

std::string TextEncoding::convert(std::string_view text, const std::string& to, const std::string& from,
                                  const std::string& failure) {
    gsize written = 0;
    g_autoptr(GError) error = nullptr;
    // The length is passed explicitly, so embedded NUL bytes are converted rather than ending the
    // text.
    g_autofree char* converted = g_convert(text.data(), static_cast<gssize>(text.size()), to.c_str(), from.c_str(),
                                           nullptr, &written, &error);
    if (!converted) {
        // GLib's own message quotes the character set's name, which may come
        // from a server: only the kind of failure is named.
        foundation::raiseError("net", failure + ": " + reason(error));
    }
    // The output is sized from written rather than searched for a terminator, so NULs in it
    // survive.
    return std::string(converted, written);
}

} // namespace vantrel::net
