#include "platform/foundation/Error.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/Connectivity.h"
#include "platform/net/HttpClient.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

using namespace vantrel;
using namespace vantrel::net;
using namespace std::chrono_literals;

namespace {

// Moves the test into a network namespace of its own, where only an
// unconfigured loopback exists and no route leads anywhere.
bool enterFreshNetworkNamespace() {
    return unshare(CLONE_NEWNET) == 0;
}

} // namespace

// The monitor is first asked inside the namespace, so it watches that
// namespace; giving it a default route then shows that every call asks the
// monitor afresh.
TEST(OfflineTest, ConnectivityFollowsTheRoutesOfTheNamespace) {
    if (!enterFreshNetworkNamespace()) {
        GTEST_SKIP() << "no new network namespace here (root needed): " << std::strerror(errno);
    }
    EXPECT_FALSE(Connectivity::isConnected());

    ASSERT_EQ(std::system("ip link set lo up && ip route add default dev lo"), 0);
    EXPECT_TRUE(foundation::RunLoop::runUntil([] { return Connectivity::isConnected(); }, 10s));

    ASSERT_EQ(std::system("ip route del default dev lo"), 0);
    EXPECT_TRUE(foundation::RunLoop::runUntil([] { return !Connectivity::isConnected(); }, 10s));
}

TEST(OfflineTest, UnresolvableHostFailsWithoutTheQuery) {
    if (!enterFreshNetworkNamespace()) {
        GTEST_SKIP() << "no new network namespace here (root needed): " << std::strerror(errno);
    }
    HttpClient client(std::make_shared<CookieContainer>());
    auto task = client.get("http://portal.invalid/login?password=hunter2");
    ASSERT_TRUE(foundation::RunLoop::runUntil([&] { return task.isCompleted(); }, 20s));
    try {
        task.result();
        FAIL() << "the request did not fail";
    } catch (const foundation::Error& error) {
        EXPECT_EQ(error.category(), "net");
        std::string message = error.message().value_or("");
        EXPECT_EQ(message, "cannot resolve the host name portal.invalid");
    }
}
