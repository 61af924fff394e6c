/*
 * Checks NetworkContext's process-wide state. It is built exactly once whichever accessor runs
 * first, it starts with the fixed cookie and no login, a proxy takes its credential from the
 * environment at creation, and the spare handler is a single object. The first test forks a child
 * per accessor, because the state cannot be unbuilt within a process.
 */
#include "core/CoreConstants.h"
#include "core/CoreEnvironment.h"
#include "core/NetworkContext.h"
#include "platform/foundation/Error.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <vector>

using namespace vantrel::core;

// The state is built once a process, so each member is touched first in a
// process of its own: a child forked before anything has built it.
TEST(NetworkContextTest, BuiltOnceWhicheverMemberIsTouchedFirst) {
    // The construction count cannot go back to zero, so a process that has already built the state
    // cannot run this test.
    if (NetworkContext::ConstructionCount() != 0) {
        GTEST_SKIP() << "an earlier test of this process built the state; run this test alone (as ctest does)";
    }
    const std::vector<std::pair<const char*, std::function<void()>>> members = {
        {"Client", [] { (void)NetworkContext::Client(); }},
        {"Cookies", [] { (void)NetworkContext::Cookies(); }},
        {"CurrentLogin", [] { (void)NetworkContext::CurrentLogin(); }},
        {"SharedCookie", [] { (void)NetworkContext::SharedCookie(); }},
        {"BaseAddress", [] { (void)NetworkContext::BaseAddress(); }},
        {"UseProxy", [] { (void)NetworkContext::UseProxy(); }},
        {"GetHandler", [] { (void)NetworkContext::GetHandler(); }},
    };
    for (const auto& [name, touch] : members) {
        // Each child starts from the parent's unbuilt state. It reports success only if the first
        // touch built the state once, touching every other member did not build it again, the base
        // address is the constant, and the proxy is off.
        pid_t child = fork();
        if (child == 0) {
            touch();
            bool once = NetworkContext::ConstructionCount() == 1;
            for (const auto& [other, touchOther] : members) {
                touchOther();
            }
            once = once && NetworkContext::ConstructionCount() == 1 &&
                   NetworkContext::BaseAddress() == constants::BaseAddress && !NetworkContext::UseProxy();
            // _exit leaves the child without running atexit handlers or static destructors, so the
            // child's exit code is the only result it reports.
            _exit(once ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name << " touched first";
    }
}

TEST(NetworkContextTest, StartsWithTheFixedCookieAndNoLogin) {
    // The default environment is installed before anything is read.
    CoreEnvironment::replace(CoreEnvironment());
    const auto& cookie = NetworkContext::SharedCookie();
    EXPECT_EQ(cookie.name, constants::InitialCookieName);
    EXPECT_EQ(cookie.value, constants::InitialCookieValue);
    EXPECT_EQ(cookie.path, constants::InitialCookiePath);
    EXPECT_EQ(cookie.domain, constants::InitialCookieDomain);
    EXPECT_FALSE(NetworkContext::CurrentLogin());
    EXPECT_TRUE(NetworkContext::Cookies()->all().empty());
}

TEST(NetworkContextTest, ProxyTakesItsCredentialFromTheBuildSettings) {
    setenv("VANTREL_PROXY_USER", "proxy-user", 1);
    setenv("VANTREL_PROXY_PASSWORD", "proxy-secret", 1);
    auto proxy = NetworkContext::CreateProxy("http://proxy.example.org:3128");
    // The variables are removed straight after CreateProxy, yet the proxy keeps both values, which
    // shows they are read at creation.
    unsetenv("VANTREL_PROXY_USER");
    unsetenv("VANTREL_PROXY_PASSWORD");
    EXPECT_EQ(proxy->Credentials.UserName, "proxy-user");
    EXPECT_EQ(proxy->Credentials.Password, "proxy-secret");
    EXPECT_EQ(proxy->Credentials.Domain, "");
    for (const char* destination : {"https://a.example.org/x", "http://127.0.0.1:1/"}) {
        // Both a public host and a loopback address go through the proxy address, and "localhost"
        // is not bypassed.
        EXPECT_EQ(proxy->GetProxy(vantrel::foundation::NSURL::URLWithString(destination)), proxy->Address());
    }
    EXPECT_FALSE(proxy->IsBypassed("localhost"));
    // An address that cannot be parsed makes CreateProxy throw Error.
    EXPECT_THROW(NetworkContext::CreateProxy("not an address"), vantrel::foundation::Error);

    // The spare handler is made once and carries no proxy while the proxy is off.
    ProxyHandler& handler = NetworkContext::GetHandler();
    // Two calls return the same handler object.
    EXPECT_EQ(&handler, &NetworkContext::GetHandler());
    EXPECT_FALSE(handler.Proxy);
}
