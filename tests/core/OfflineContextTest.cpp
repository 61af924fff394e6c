#include "core/AppSettings.h"
#include "core/ConnectionInfo.h"
#include "core/CoreEnvironment.h"
#include "core/NetworkContext.h"
#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

using namespace vantrel;
using namespace vantrel::core;
using namespace std::chrono_literals;

// A machine without a default route whose portal is on the loopback, the LAN
// or a VPN: the portal is reachable, and each answer follows the routes at
// once. A network namespace of the test's own stands for that machine (root
// only); a binary of its own, so that nothing has asked the network monitor
// before the move.
TEST(OfflineContextTest, APortalOnTheLoopbackOrALocalRouteIsReachableWithoutADefaultRoute) {
    if (unshare(CLONE_NEWNET) != 0) {
        GTEST_SKIP() << "no new network namespace here (root needed): " << std::strerror(errno);
    }
    ASSERT_EQ(std::system("ip link set lo up"), 0);
    CoreEnvironment::replace(CoreEnvironment());
    EXPECT_FALSE(NetworkContext::IsConnected());  // no portal known yet

    // Before the first sign-in of the run, the kept server is the portal.
    AppSettings::SetServer("127.0.0.1:8787");
    EXPECT_TRUE(NetworkContext::IsConnected());

    if (std::system("ip link add lan0 type veth peer name lan1 && ip link set lan0 up && ip link set lan1 up &&"
                    " ip route add 10.0.0.0/8 dev lan0") != 0) {
        GTEST_SKIP() << "no virtual link can be made here";
    }
    const std::pair<const char*, bool> servers[] = {
        {"10.1.2.3:8443/tenant", true}, {"localhost:8787", true}, {"[::1]:8080", true},
        {"192.0.2.1", false},          {"not a host", false},
    };
    for (const auto& [server, reachable] : servers) {
        ConnectionInfo::SetServer(server);
        EXPECT_EQ(NetworkContext::IsConnected(), reachable) << server;
    }

    ConnectionInfo::SetServer("10.1.2.3");
    ASSERT_EQ(std::system("ip route del 10.0.0.0/8 dev lan0"), 0);
    EXPECT_FALSE(NetworkContext::IsConnected());

    // With a default route the monitor's answer holds for any portal.
    ASSERT_EQ(std::system("ip addr add 192.168.7.2/24 dev lan0 && ip route add default via 192.168.7.1"), 0);
    ConnectionInfo::SetServer("192.0.2.1");
    EXPECT_TRUE(foundation::RunLoop::runUntil([] { return NetworkContext::IsConnected(); }, 10s));
}
