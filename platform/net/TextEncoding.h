#pragma once

#include <string>
#include <string_view>

namespace vantrel::net {

// Text between the character sets that requests and responses name, by
// GLib's names ("UTF-8", "iso-8859-1", ...).
class TextEncoding {
public:
    // Raises foundation::Error (category "net"): `failure`, then the kind of
    // failure, never the names given. The caller words `failure` so that it
    // names no secret and nothing a server sent.
    static std::string convert(std::string_view text, const std::string& to, const std::string& from,
                               const std::string& failure);
};

} // namespace vantrel::net
