/*
 * Wraps a GUri parsed with libsoup's HTTP flags, requiring a non-empty host, and turns one into
 * the "host:port" text used in place of the full address.
 */
#include "platform/net/Address.h"

#include "platform/foundation/Error.h"

#include <libsoup/soup.h>

namespace vantrel::net {

Address::Address(const std::string& text)
    : uri_(g_uri_parse(text.c_str(), static_cast<GUriFlags>(SOUP_HTTP_URI_FLAGS), nullptr)) {
    if (uri_ && g_uri_get_host(uri_) && *g_uri_get_host(uri_)) {
        return;
    }
    // Raising leaves the constructor, so the destructor never runs; a parsed GUri without a host
    // is released here.
    if (uri_) {
        g_uri_unref(uri_);
    }
    // The text itself stays out of the message: it may hold credentials.
    foundation::raiseError("net", "not a valid web address (an absolute address with a host is needed)");
}

Address::~Address() {
    g_uri_unref(uri_);
}

bool Address::isHttp() const {
    const char* scheme = g_uri_get_scheme(uri_);
    return g_ascii_strcasecmp(scheme, "http") == 0 || g_ascii_strcasecmp(scheme, "https") == 0;
}

std::string Address::endpoint(GUri* uri) {
    std::string host = g_uri_get_host(uri) ? g_uri_get_host(uri) : "";
    if (host.find(':') != std::string::npos) {
        host = "[" + host + "]";
    }
    int port = g_uri_get_port(uri);
    if (port < 0) {
        port = g_ascii_strcasecmp(g_uri_get_scheme(uri), "https") == 0 ? 443 : 80;
    }
    return host + ":" + std::to_string(port);
}

} // namespace vantrel::net
