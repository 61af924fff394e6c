/*
 * Reduces a URL or a protection space to an origin made of a lower-cased scheme, a lower-cased
 * host and a port. The port is filled in from the scheme when it is absent. A URL without a host,
 * or a space without a protocol or host, gives no origin, so a file URL has none. serialized
 * prints the origin back, leaving out a default port.
 */
#include "platform/foundation/URLOrigin.h"

#include "platform/foundation/NSURL.h"
#include "platform/foundation/NSURLProtectionSpace.h"

#include <glib.h>

namespace vantrel::foundation {
namespace {

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        c = g_ascii_tolower(c);
    }
    return lower;
}

std::optional<int> defaultPort(const std::string& scheme) {
    if (scheme == "http" || scheme == "ws") {
        return 80;
    }
    if (scheme == "https" || scheme == "wss") {
        return 443;
    }
    return std::nullopt;
}

} // namespace

std::optional<URLOrigin> URLOrigin::of(const NSURL& url) {
    const std::string host = url.host();
    if (host.empty()) {
        return std::nullopt;
    }
    return URLOrigin(url.scheme(), host, url.port());
}

std::optional<URLOrigin> URLOrigin::of(const NSURLProtectionSpace& space) {
    if (space.protocol().empty() || space.host().empty()) {
        return std::nullopt;
    }
    return URLOrigin(space.protocol(), space.host(), space.port());
}

URLOrigin::URLOrigin(std::string_view scheme, std::string_view host, std::optional<int> port)
    : scheme_(lowerCase(scheme)), host_(canonicalHost(host)) {
    // Assigned in the body so the lower-cased scheme picks the default: ("HTTPS", "Example.COM",
    // none) gives https, example.com, 443. A port of 0 or less counts as absent, and an unknown
    // scheme with no port keeps none.
    port_ = port && *port > 0 ? port : defaultPort(scheme_);
}

std::string URLOrigin::canonicalHost(std::string_view host) {
    // Only ASCII is ever a host here: the URL parser takes no other letters.
    return lowerCase(host);
}

bool URLOrigin::sameHost(std::string_view a, std::string_view b) {
    return canonicalHost(a) == canonicalHost(b);
}

std::string URLOrigin::serialized() const {
    std::string text = scheme_ + "://" + (host_.find(':') != std::string::npos ? "[" + host_ + "]" : host_);
    if (port_ && port_ != defaultPort(scheme_)) {
        text += ":" + std::to_string(*port_);
    }
    return text;
}

} // namespace vantrel::foundation
