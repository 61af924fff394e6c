#pragma once

#include <string>

namespace vantrel::net {

// Whether the network can carry a request, asked afresh at every call and
// without waiting on anything. The NetEnvironment may answer instead of the machine.
class Connectivity {
public:
    // Whether GIO's network monitor reports a usable connection (a default route).
    static bool isConnected();

    // Whether a request to the host can leave this machine now: the monitor's
    // answer, or, without a default route, whether the host's address is the
    // loopback or lies on a network this machine has a route to (a LAN, a
    // VPN). A host name is looked up in the background: until its first
    // answer arrives it counts by the monitor's answer alone.
    static bool canReach(const std::string& host);
};

} // namespace vantrel::net
