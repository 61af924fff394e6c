#pragma once

#include <optional>
#include <string>

namespace vantrel::net {

// A cookie as the system sees it: what a container holds and what a request
// carries. Domain and path follow the usual cookie rules (a domain with a
// leading dot also matches its subdomains).
struct Cookie {
    std::string name;
    std::string value;
    std::string path = "/";
    std::string domain;
    bool secure = false;
    bool httpOnly = false;
    // Seconds since the epoch; absent for a session cookie.
    std::optional<long long> expires{};

    bool operator==(const Cookie&) const = default;
};

} // namespace vantrel::net
