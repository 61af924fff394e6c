#include "platform/net/Connectivity.h"

#include <gio/gio.h>

namespace vantrel::net {
namespace {

std::optional<bool>& overridden() {
    static std::optional<bool> value;
    return value;
}

} // namespace

bool Connectivity::isConnected() {
    if (overridden()) {
        return *overridden();
    }
    GNetworkMonitor* monitor = g_network_monitor_get_default();
    if (!g_network_monitor_get_network_available(monitor)) {
        return false;
    }
    // LOCAL means no route beyond this machine. LIMITED (no way to the wider
    // internet) and PORTAL still count: the portal server may well sit on an
    // intranet, and behind a captive portal the request itself gets a clear
    // answer, while "offline" would be wrong.
    return g_network_monitor_get_connectivity(monitor) != G_NETWORK_CONNECTIVITY_LOCAL;
}

void Connectivity::overrideForTesting(std::optional<bool> connected) {
    overridden() = connected;
}

} // namespace vantrel::net
