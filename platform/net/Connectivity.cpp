#include "platform/net/Connectivity.h"

#include "platform/foundation/URLOrigin.h"
#include "platform/net/NetEnvironment.h"

#include <gio/gio.h>

#include <arpa/inet.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string_view>
#include <vector>

namespace vantrel::net {
namespace {

constexpr unsigned RouteUp = 0x1;
constexpr unsigned RouteReject = 0x200;
// How long the addresses of a host name count before they are asked again.
constexpr gint64 LookupLifetime = 60 * G_TIME_SPAN_SECOND;

// Routes other than the default one, as the kernel lists them: an IPv4
// route is "Iface Destination Gateway Flags RefCnt Use Metric Mask ...", with
// the addresses as the bytes in memory order.
bool onIpv4Route(const in_addr& address) {
    std::ifstream table("/proc/net/route");
    std::string line;
    std::getline(table, line);  // the column names
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string device, destination, gateway, flags, references, use, metric, mask;
        if (!(fields >> device >> destination >> gateway >> flags >> references >> use >> metric >> mask)) {
            continue;
        }
        auto routeFlags = static_cast<unsigned>(std::stoul(flags, nullptr, 16));
        auto net = static_cast<std::uint32_t>(std::stoul(destination, nullptr, 16));
        auto bits = static_cast<std::uint32_t>(std::stoul(mask, nullptr, 16));
        if ((routeFlags & RouteUp) && !(routeFlags & RouteReject) && bits != 0 && (address.s_addr & bits) == net) {
            return true;
        }
    }
    return false;
}

// "Destination PrefixLength Source SourceLength NextHop Metric RefCnt Use Flags Iface".
bool onIpv6Route(const in6_addr& address) {
    std::ifstream table("/proc/net/ipv6_route");
    std::string destination, prefix, source, sourcePrefix, nextHop, metric, references, use, flags, device;
    while (table >> destination >> prefix >> source >> sourcePrefix >> nextHop >> metric >> references >> use >>
           flags >> device) {
        auto routeFlags = static_cast<unsigned>(std::stoul(flags, nullptr, 16));
        auto length = static_cast<unsigned>(std::stoul(prefix, nullptr, 16));
        if (!(routeFlags & RouteUp) || (routeFlags & RouteReject) || length == 0 || destination.size() != 32) {
            continue;
        }
        bool matches = true;
        for (unsigned bit = 0; bit < length && matches; bit += 8) {
            auto byte = static_cast<std::uint8_t>(std::stoul(destination.substr(bit / 4, 2), nullptr, 16));
            unsigned width = length - bit < 8 ? length - bit : 8;
            auto keep = static_cast<std::uint8_t>(0xFF << (8 - width));
            matches = (address.s6_addr[bit / 8] & keep) == (byte & keep);
        }
        if (matches) {
            return true;
        }
    }
    return false;
}

bool isLocalAddress(const std::string& text) {
    in_addr v4{};
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1) {
        return (ntohl(v4.s_addr) >> 24) == 127 || onIpv4Route(v4);
    }
    in6_addr v6{};
    if (inet_pton(AF_INET6, text.c_str(), &v6) == 1) {
        return IN6_IS_ADDR_LOOPBACK(&v6) || onIpv6Route(v6);
    }
    return false;
}

struct Lookup {
    std::vector<std::string> addresses;
    gint64 asked = 0;
    bool pending = false;
};

// Host names and what they were last found to be; touched on the main thread only.
std::map<std::string, Lookup>& lookups() {
    static std::map<std::string, Lookup> known;
    return known;
}

void onResolved(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<std::string> host(static_cast<std::string*>(data));
    Lookup& lookup = lookups()[*host];
    lookup.pending = false;
    lookup.addresses.clear();
    GList* found = g_resolver_lookup_by_name_finish(G_RESOLVER(source), result, nullptr);
    for (GList* item = found; item; item = item->next) {
        g_autofree char* text = g_inet_address_to_string(G_INET_ADDRESS(item->data));
        lookup.addresses.emplace_back(text);
    }
    g_resolver_free_addresses(found);
}

// The addresses a name had at its last lookup; a new lookup starts in the
// background when there was none or it has grown old.
const std::vector<std::string>& addressesOf(const std::string& host) {
    Lookup& lookup = lookups()[host];
    gint64 now = g_get_monotonic_time();
    if (!lookup.pending && (lookup.asked == 0 || now - lookup.asked > LookupLifetime)) {
        lookup.pending = true;
        lookup.asked = now;
        g_autoptr(GResolver) resolver = g_resolver_get_default();
        g_resolver_lookup_by_name_async(resolver, host.c_str(), nullptr, onResolved, new std::string(host));
    }
    return lookup.addresses;
}

bool isLoopbackName(const std::string& host) {
    const std::string canonical = foundation::URLOrigin::canonicalHost(host);
    return canonical == "localhost" || canonical.ends_with(".localhost");
}

} // namespace

bool Connectivity::isConnected() {
    if (auto connected = NetEnvironment::current().connected) {
        return *connected;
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

bool Connectivity::canReach(const std::string& host) {
    if (auto connected = NetEnvironment::current().connected) {
        return *connected;
    }
    if (isConnected()) {
        return true;
    }
    if (host.empty()) {
        return false;
    }
    if (g_hostname_is_ip_address(host.c_str())) {
        return isLocalAddress(host);
    }
    if (isLoopbackName(host)) {
        return true;
    }
    for (const auto& address : addressesOf(host)) {
        if (isLocalAddress(address)) {
            return true;
        }
    }
    return false;
}

} // namespace vantrel::net
