#include "core/CoreConstants.h"
#include "core/NetworkContext.h"
#include "platform/foundation/Error.h"
#include "platform/net/Connectivity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace vantrel::core;

TEST(NetworkContextTest, BuiltOnceWhicheverMemberIsTouchedFirst) {
    int before = NetworkContext::ConstructionCount();
    const auto& cookie = NetworkContext::SharedCookie();
    (void)NetworkContext::Client();
    (void)NetworkContext::Cookies();
    (void)NetworkContext::BaseAddress();
    EXPECT_EQ(NetworkContext::ConstructionCount(), std::max(before, 1));
    EXPECT_EQ(NetworkContext::ConstructionCount(), 1);
    EXPECT_EQ(NetworkContext::BaseAddress(), constants::BaseAddress);
    EXPECT_FALSE(NetworkContext::UseProxy());
    (void)cookie;
}

TEST(NetworkContextTest, StartsWithTheFixedCookieAndNoLogin) {
    NetworkContext::ResetForTesting();
    const auto& cookie = NetworkContext::SharedCookie();
    EXPECT_EQ(cookie.name, constants::InitialCookieName);
    EXPECT_EQ(cookie.value, constants::InitialCookieValue);
    EXPECT_EQ(cookie.path, constants::InitialCookiePath);
    EXPECT_EQ(cookie.domain, constants::InitialCookieDomain);
    EXPECT_FALSE(NetworkContext::CurrentLogin());
    EXPECT_TRUE(NetworkContext::Cookies()->all().empty());
}

TEST(NetworkContextTest, ConnectivityIsAskedAfreshEachTime) {
    vantrel::net::Connectivity::overrideForTesting(true);
    EXPECT_TRUE(NetworkContext::IsConnected());
    vantrel::net::Connectivity::overrideForTesting(false);
    EXPECT_FALSE(NetworkContext::IsConnected());
    vantrel::net::Connectivity::overrideForTesting(std::nullopt);
}

TEST(NetworkContextTest, ProxyTakesItsCredentialFromTheBuildSettings) {
    setenv("VANTREL_PROXY_USER", "proxy-user", 1);
    setenv("VANTREL_PROXY_PASSWORD", "proxy-secret", 1);
    auto proxy = NetworkContext::CreateProxy("http://proxy.example.org:3128");
    unsetenv("VANTREL_PROXY_USER");
    unsetenv("VANTREL_PROXY_PASSWORD");
    EXPECT_EQ(proxy->Credentials.UserName, "proxy-user");
    EXPECT_EQ(proxy->Credentials.Password, "proxy-secret");
    EXPECT_EQ(proxy->Credentials.Domain, "");
    for (const char* destination : {"https://a.example.org/x", "http://127.0.0.1:1/"}) {
        EXPECT_EQ(proxy->GetProxy(vantrel::foundation::NSURL::URLWithString(destination)), proxy->Address());
    }
    EXPECT_FALSE(proxy->IsBypassed("localhost"));
    EXPECT_THROW(NetworkContext::CreateProxy("not an address"), vantrel::foundation::Error);

    // The spare handler is made once and carries no proxy while the proxy is off.
    ProxyHandler& handler = NetworkContext::GetHandler();
    EXPECT_EQ(&handler, &NetworkContext::GetHandler());
    EXPECT_FALSE(handler.Proxy);
}
