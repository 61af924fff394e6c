#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vantrel::foundation {

class NSURL;
class NSURLProtectionSpace;

// Where an address's content comes from, as the URL standard has it: scheme,
// host and port. Two addresses are of one origin only when all three are
// equal, the scheme and the host compared without case and a missing port
// read as the scheme's default one. Every comparison of hosts or origins in
// the program goes through here, so that none can compare them its own way.
class URLOrigin {
public:
    // None for an address without a host (a file, "about:blank").
    static std::optional<URLOrigin> of(const NSURL& url);
    // The server a credential is asked for; none without a protocol or host.
    static std::optional<URLOrigin> of(const NSURLProtectionSpace& space);
    // port: none, or below 1, for the scheme's default.
    URLOrigin(std::string_view scheme, std::string_view host, std::optional<int> port);

    // The host as the URL standard keeps it: ASCII letters in lower case.
    static std::string canonicalHost(std::string_view host);
    static bool sameHost(std::string_view a, std::string_view b);

    const std::string& scheme() const { return scheme_; }
    const std::string& host() const { return host_; }
    // None for a scheme without a default port that was given none.
    std::optional<int> port() const { return port_; }

    // "scheme://host" and ":port" unless it is the default one, an IPv6 host
    // in brackets: the form a page reads in location.origin.
    std::string serialized() const;

    bool operator==(const URLOrigin& other) const = default;

private:
    std::string scheme_;
    std::string host_;
    std::optional<int> port_;
};

} // namespace vantrel::foundation
