#pragma once

#include "platform/net/Cookie.h"

#include <string>
#include <vector>

typedef struct _SoupCookieJar SoupCookieJar;

namespace vantrel::net {

// Every cookie of the run, in memory only (never saved): the cookies that
// responses set and those added by hand. An HttpClient built over a container
// sends the matching cookies with each request and stores each response's.
class CookieContainer {
public:
    CookieContainer();
    ~CookieContainer();
    CookieContainer(const CookieContainer&) = delete;
    CookieContainer& operator=(const CookieContainer&) = delete;

    void add(const Cookie& cookie);

    // The cookies that apply to the address (domain, path, expiry and scheme
    // rules), in the container's order. An address that cannot be parsed
    // raises foundation::Error.
    std::vector<Cookie> cookiesFor(const std::string& address) const;

    // Every cookie held, in the container's order.
    std::vector<Cookie> all() const;

    SoupCookieJar* jar() const { return jar_; }

private:
    SoupCookieJar* jar_;
};

} // namespace vantrel::net
