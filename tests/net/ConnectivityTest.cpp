#include "platform/foundation/RunLoop.h"
#include "platform/net/Connectivity.h"
#include "platform/net/NetEnvironment.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

using namespace vantrel;
using vantrel::net::Connectivity;
using vantrel::net::NetEnvironment;
using namespace std::chrono_literals;

namespace {

// Names resolved the way the machine would, from a hosts file of the test's
// own, seen only by this process (a mount namespace of its own).
bool hostsFileNaming(const std::string& lines) {
    std::string file = std::filesystem::temp_directory_path() / ("vantrel-hosts-" + std::to_string(getpid()));
    std::ofstream(file) << lines;
    return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount(file.c_str(), "/etc/hosts", nullptr, MS_BIND, nullptr) == 0;
}

} // namespace

// In a network namespace of its own the machine has a loopback and whatever
// routes the test gives it, and no default route: the monitor says offline,
// while a portal on the loopback or on a routed network is reachable. Each
// answer follows the routes at once.
TEST(ConnectivityTest, WithoutADefaultRouteLoopbackAndRoutedHostsAreReachable) {
    if (unshare(CLONE_NEWNET) != 0) {
        GTEST_SKIP() << "no new network namespace here (root needed): " << std::strerror(errno);
    }
    // Before any thread starts: threads keep the mount namespace they began in.
    const bool namesResolve = hostsFileNaming("10.1.2.3 portal.lan\n");
    ASSERT_EQ(std::system("ip link set lo up"), 0);
    EXPECT_FALSE(Connectivity::isConnected());

    struct Case {
        const char* host;
        bool reachable;
    };
    const Case before[] = {{"127.0.0.1", true}, {"127.8.9.10", true}, {"::1", true},   {"localhost", true},
                           {"portal.localhost", true}, {"10.1.2.3", false}, {"fd00::5", false}, {"", false}};
    for (const auto& c : before) {
        EXPECT_EQ(Connectivity::canReach(c.host), c.reachable) << c.host;
    }

    // A LAN or a VPN: routes to networks, none of them the default, through a
    // link of their own (the kernel rejects IPv6 routes through the loopback).
    if (std::system("ip link add lan0 type veth peer name lan1 && ip link set lan0 up && ip link set lan1 up") != 0) {
        GTEST_SKIP() << "no virtual link can be made here";
    }
    // An address on the link brings the route to its network, as on a LAN.
    ASSERT_EQ(std::system("ip addr add 10.9.9.9/8 dev lan0 && ip -6 addr add fd00::9/64 dev lan0 nodad"), 0);
    EXPECT_FALSE(Connectivity::isConnected());
    for (const Case& c : {Case{"10.1.2.3", true}, Case{"fd00::5", true}, Case{"11.1.2.3", false},
                          Case{"fd01::5", false}}) {
        EXPECT_EQ(Connectivity::canReach(c.host), c.reachable) << c.host;
    }

    // A name counts by the addresses it resolves to, looked up without waiting.
    if (namesResolve) {
        EXPECT_TRUE(foundation::RunLoop::runUntil([] { return Connectivity::canReach("portal.lan"); }, 10s));
    }

    ASSERT_EQ(std::system("ip route del 10.0.0.0/8 dev lan0"), 0);
    EXPECT_FALSE(Connectivity::canReach("10.1.2.3"));

    // The seam answers both questions while it is set.
    NetEnvironment::replace({false});
    EXPECT_FALSE(Connectivity::canReach("127.0.0.1"));
    NetEnvironment::replace({});
    EXPECT_TRUE(Connectivity::canReach("127.0.0.1"));
}
