#pragma once

#include <string>

typedef struct _GUri GUri;

namespace vantrel::net {

// A web address parsed once for the client and the cookie container. Errors
// and log lines name it only by its endpoint, never in full: its query may
// carry a password.
class Address {
public:
    // Raises foundation::Error (category "net") for text that is not an
    // absolute address with a host.
    explicit Address(const std::string& text);
    ~Address();
    Address(const Address&) = delete;
    Address& operator=(const Address&) = delete;

    GUri* uri() const { return uri_; }
    bool isHttp() const;

    // "host:port" (the scheme's port when none is written; an IPv6 host in brackets).
    static std::string endpoint(GUri* uri);

private:
    GUri* uri_;
};

} // namespace vantrel::net
