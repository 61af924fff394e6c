/*
 * Checks URLOrigin. Two origins are equal only when scheme, host and port match once the host is
 * lowered and a missing port is taken as 80 for http or 443 for https. The file also checks how an
 * origin is written out, and builds origins from NSURLProtectionSpace values. originOf records a
 * failure if the text does not parse or has no origin, then returns an empty origin so that the
 * remaining cases still run.
 */
#include "platform/foundation/NSURL.h"
#include "platform/foundation/NSURLProtectionSpace.h"
#include "platform/foundation/URLOrigin.h"

#include <gtest/gtest.h>

#include <string>

using namespace vantrel::foundation;

namespace {

URLOrigin originOf(const std::string& text) {
    auto url = NSURL::URLWithString(text);
    EXPECT_TRUE(url) << text;
    auto origin = url ? URLOrigin::of(*url) : std::nullopt;
    EXPECT_TRUE(origin) << text;
    return origin.value_or(URLOrigin("", "", std::nullopt));
}

} // namespace

TEST(URLOriginTest, OriginsAreEqualOnlyWithSchemeHostAndPortAlike) {
    struct Case {
        std::string a;
        std::string b;
        bool same;
    };
    const Case cases[] = {
        {"http://LocalHost:8080/a", "http://localhost:8080/b?c", true},
        {"HTTP://portal.example.com/", "http://PORTAL.example.com:80/x", true},
        {"https://portal.example.com/", "https://portal.example.com:443/", true},
        {"http://portal.example.com/", "https://portal.example.com/", false},
        {"http://portal.example.com:8080/", "http://portal.example.com:8081/", false},
        {"http://portal.example.com/", "http://portal.example.com:443/", false},
        {"http://localhost:8080/", "http://127.0.0.1:8080/", false},
        {"http://[::1]:8080/", "http://[::1]:8080/z", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a + " vs " + c.b);
        EXPECT_EQ(originOf(c.a) == originOf(c.b), c.same);
    }
}

TEST(URLOriginTest, SerializesAsAPageReadsItsOwnOrigin) {
    EXPECT_EQ(originOf("http://LocalHost:8080/a?b").serialized(), "http://localhost:8080");
    // The default port 443 is left out of the serialized form, the host is lowered, and an IPv6
    // host gets its brackets back.
    EXPECT_EQ(originOf("https://Portal.Example.com:443/").serialized(), "https://portal.example.com");
    EXPECT_EQ(originOf("http://portal.example.com/").serialized(), "http://portal.example.com");
    EXPECT_EQ(originOf("http://[::1]:81/").serialized(), "http://[::1]:81");
    // A file URL has no origin.
    EXPECT_FALSE(URLOrigin::of(*NSURL::URLWithString("file:///tmp/x")));
}

TEST(URLOriginTest, AProtectionSpaceIsTheServerItNames) {
    const NSURLProtectionSpace space("localhost", 80, "http", std::nullopt, NSURLAuthenticationMethodHTTPBasic);
    // Host "localhost", port 80 and protocol "http" give the same origin as an http URL for
    // LOCALHOST; an https URL differs.
    EXPECT_EQ(URLOrigin::of(space), originOf("http://LOCALHOST/page"));
    EXPECT_NE(URLOrigin::of(space), originOf("https://localhost/page"));
    const NSURLProtectionSpace unnamed("localhost", 80, "", std::nullopt, NSURLAuthenticationMethodHTTPBasic);
    // A space with an empty protocol has no origin.
    EXPECT_FALSE(URLOrigin::of(unnamed));
}
