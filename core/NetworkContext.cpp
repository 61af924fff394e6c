/*
 * Keeps every piece of network state in a NetworkState held by the current CoreEnvironment, built
 * lazily by whichever accessor runs first. Each static accessor goes through state(), and the
 * setters only swap members of that same state. IsConnected resolves the portal's host, first from
 * the running connection and then from the kept settings, and asks the platform whether that host
 * can be reached. GetHandler keeps one handler in the state and refits its proxy on each call
 * while the proxy is on.
 */
#include "core/NetworkContext.h"

#include "core/AppSettings.h"
#include "core/ConnectionInfo.h"
#include "core/CoreConstants.h"
#include "core/CoreEnvironment.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/NSURL.h"
#include "platform/foundation/UriBuilder.h"
#include "platform/net/Connectivity.h"
#include "platform/store/BuildSettingKeys.h"
#include "platform/store/BuildSettings.h"

namespace vantrel::core {
namespace {

// Counts NetworkState constructions in the process, across every environment; only
// ConstructionCount reads it.
int constructions = 0;

net::Cookie initialSharedCookie() {
    net::Cookie cookie;
    cookie.name = constants::InitialCookieName;
    cookie.value = constants::InitialCookieValue;
    cookie.path = constants::InitialCookiePath;
    cookie.domain = constants::InitialCookieDomain;
    return cookie;
}

} // namespace

// The client is built with the container made here; SetCookies later replaces only the pointer
// held in this state and does not rebuild the client.
struct NetworkState {
    net::Cookie sharedCookie;
    std::string baseAddress;
    bool useProxy;
    std::shared_ptr<net::CookieContainer> cookies;
    std::unique_ptr<net::HttpClient> client;
    std::shared_ptr<LoginResult> currentLogin;
    std::unique_ptr<ProxyHandler> handler;

    NetworkState() {
        ++constructions;
        sharedCookie = initialSharedCookie();
        baseAddress = constants::BaseAddress;
        useProxy = false;
        cookies = std::make_shared<net::CookieContainer>();
        client = std::make_unique<net::HttpClient>(cookies);
    }
};

namespace {

// Whichever accessor is called first creates the state in the current environment's slot; a call
// made under another environment gets that environment's own state.
NetworkState& state() {
    auto& network = CoreEnvironment::current().network;
    if (!network) {
        network = std::make_shared<NetworkState>();
    }
    return *network;
}

// The portal is the running connection's server, or, before the first
// sign-in of the run, the kept one that the login form shows. Its host only:
// a port or a path does not change where a request goes.
std::string portalHost() {
    Text server = ConnectionInfo::Server();
    if (!server) {
        // If the kept server cannot be read, there is no portal and the host is empty.
        try {
            server = AppSettings::Server();
        } catch (const foundation::Error&) {
            return {};
        }
    }
    auto encoded = foundation::UriBuilder::encodeServer(*server);
    // The scheme only lets the URL parser find the host. For example, a server
    // "portal.example:8443" gives "portal.example".
    auto url = encoded ? foundation::NSURL::URLWithString("http://" + *encoded) : nullptr;
    return url ? url->host() : std::string();
}

} // namespace

net::HttpClient& NetworkContext::Client() { return *state().client; }
const std::shared_ptr<net::CookieContainer>& NetworkContext::Cookies() { return state().cookies; }
void NetworkContext::SetCookies(std::shared_ptr<net::CookieContainer> cookies) { state().cookies = std::move(cookies); }

const std::shared_ptr<LoginResult>& NetworkContext::CurrentLogin() { return state().currentLogin; }
void NetworkContext::SetCurrentLogin(std::shared_ptr<LoginResult> login) { state().currentLogin = std::move(login); }

const net::Cookie& NetworkContext::SharedCookie() { return state().sharedCookie; }
void NetworkContext::SetSharedCookie(net::Cookie cookie) { state().sharedCookie = std::move(cookie); }

const std::string& NetworkContext::BaseAddress() { return state().baseAddress; }
bool NetworkContext::UseProxy() { return state().useProxy; }

// "Offline" means no request can reach the portal, not "no default route": a
// portal on the loopback, the LAN or a VPN stays reachable without one.
bool NetworkContext::IsConnected() {
    return net::Connectivity::canReach(portalHost());
}

std::shared_ptr<AppWebProxy> NetworkContext::CreateProxy(const std::string& address) {
    auto proxy = std::make_shared<AppWebProxy>(address);
    proxy->Credentials = {store::BuildSettings::get(std::string(store::settings::ProxyUser)),
                          store::BuildSettings::get(std::string(store::settings::ProxyPassword)),
                          store::BuildSettings::get(std::string(store::settings::ProxyDomain))};
    return proxy;
}

ProxyHandler& NetworkContext::GetHandler() {
    NetworkState& current = state();
    if (!current.handler) {
        current.handler = std::make_unique<ProxyHandler>();
    }
    // With the proxy on, each call replaces the handler's proxy with a new one built from the
    // current build settings; with it off, any earlier proxy stays.
    if (current.useProxy) {
        current.handler->Proxy = CreateProxy(store::BuildSettings::get(std::string(store::settings::ProxyAddress)));
    }
    return *current.handler;
}

int NetworkContext::ConstructionCount() {
    return constructions;
}

} // namespace vantrel::core


