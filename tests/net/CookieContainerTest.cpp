/*
 * Checks which cookies CookieContainer sends to an address by domain, path, scheme and expiry, and
 * that a cookie with the same name, domain and path replaces the older one. It also checks that
 * malformed addresses and unsendable cookies raise an Error and leave the jar as it was. The
 * fixture adds five cookies before each test, one of them already expired, so four are live.
 */
#include "platform/foundation/Error.h"
#include "platform/net/CookieContainer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>

using namespace vantrel;
using namespace vantrel::net;

namespace {

std::vector<std::string> namesOf(const std::vector<Cookie>& cookies) {
    std::vector<std::string> names;
    for (const Cookie& cookie : cookies) {
        names.push_back(cookie.name);
    }
    return names;
}

class CookieContainerTest : public ::testing::Test {
protected:
    void SetUp() override {
        container.add({.name = "host", .value = "1", .path = "/", .domain = "example.org"});
        // The leading dot lets this cookie reach subdomains, while "host" above matches
        // example.org alone.
        container.add({.name = "domain", .value = "2", .path = "/", .domain = ".example.org"});
        container.add({.name = "secure", .value = "3", .domain = "example.org", .secure = true});
        // Given in field order, without designators: name, value, path, domain, two flags and the
        // expiry an hour ahead.
        container.add({"scoped", "4", "/app", "example.org", false, true, inAnHour});
        // Expired a minute ago, so the jar never keeps it.
        container.add({.name = "gone", .value = "5", .domain = "example.org", .expires = std::time(nullptr) - 60});
    }

    // Declared before container and set when the fixture is built, so SetUp and the tests see the
    // same expiry.
    long long inAnHour = std::time(nullptr) + 3600;
    CookieContainer container;
};

} // namespace

TEST_F(CookieContainerTest, CookiesForAppliesDomainPathSchemeAndExpiry) {
    struct Case {
        const char* address;
        std::vector<std::string> names;  // sorted; the order is the jar's
    };
    for (const Case& expected : {
             Case{"http://example.org/", {"domain", "host"}},
             Case{"https://example.org/", {"domain", "host", "secure"}},
             Case{"http://example.org/app/page?q=1", {"domain", "host", "scoped"}},
             Case{"http://example.org/application", {"domain", "host"}},
             Case{"http://www.example.org/app", {"domain"}},
             Case{"http://other.org/", {}},
         }) {
        std::vector<std::string> names = namesOf(container.cookiesFor(expected.address));
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, expected.names) << expected.address;
    }
    // Of the cookies that apply, the one with the longer path comes first.
    EXPECT_EQ(container.cookiesFor("http://example.org/app/").front().name, "scoped");
}

TEST_F(CookieContainerTest, HoldsEveryLiveCookieWithItsAttributes) {
    auto named = [this](const std::string& name) {
        std::vector<Cookie> all = container.all();
        auto found = std::find_if(all.begin(), all.end(), [&](const Cookie& c) { return c.name == name; });
        return found == all.end() ? std::nullopt : std::optional<Cookie>(*found);
    };
    // Four live cookies of the five added, with every attribute of "scoped" kept as given.
    EXPECT_EQ(container.all().size(), 4u);  // the expired one was never kept
    EXPECT_EQ(named("scoped"), (Cookie{"scoped", "4", "/app", "example.org", false, true, inAnHour}));

    // Same name, domain and path: the newer value replaces the older.
    container.add({.name = "host", .value = "changed", .path = "/", .domain = "example.org"});
    EXPECT_EQ(named("host")->value, "changed");
    EXPECT_EQ(container.all().size(), 4u);
}

TEST_F(CookieContainerTest, RejectsWhatCannotBeAddressedOrSent) {
    // Each address is empty, not a URL, has no host, or is relative.
    for (const char* address : {"", "no address", "http://", "/relative/path"}) {
        EXPECT_THROW(container.cookiesFor(address), foundation::Error) << address;
    }
    // An empty name or domain, a ';' or CR LF in the value, or an '=' in the name would break the
    // Cookie header these values go into, so each raises.
    for (const Cookie& cookie : {Cookie{.name = "", .value = "v", .domain = "example.org"},
                                 Cookie{.name = "n", .value = "v", .domain = ""},
                                 Cookie{.name = "n", .value = "v; injected=1", .domain = "example.org"},
                                 Cookie{.name = "n=x", .value = "v", .domain = "example.org"},
                                 Cookie{.name = "n", .value = "v\r\n", .domain = "example.org"}}) {
        EXPECT_THROW(container.add(cookie), foundation::Error) << cookie.name << "=" << cookie.value;
    }
    // None of the refused cookies was added.
    EXPECT_EQ(container.all().size(), 4u);
}
