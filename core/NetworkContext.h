#pragma once

#include "core/AppWebProxy.h"
#include "core/LoginResult.h"
#include "platform/net/Cookie.h"
#include "platform/net/CookieContainer.h"
#include "platform/net/HttpClient.h"

#include <memory>
#include <string>

namespace vantrel::core {

// A message handler that no request uses: it only carries the proxy when the
// proxy is switched on.
struct ProxyHandler {
    std::shared_ptr<AppWebProxy> Proxy;
};

// The process-wide network state: one HTTP client for every server request,
// its cookie container, the kept login result and the shared cookie. Built on
// first use, exactly once; used from the main thread only.
class NetworkContext {
public:
    NetworkContext() = delete;

    static net::HttpClient& Client();
    static const std::shared_ptr<net::CookieContainer>& Cookies();
    static void SetCookies(std::shared_ptr<net::CookieContainer> cookies);

    static const std::shared_ptr<LoginResult>& CurrentLogin();
    static void SetCurrentLogin(std::shared_ptr<LoginResult> login);

    static const net::Cookie& SharedCookie();
    static void SetSharedCookie(net::Cookie cookie);

    static const std::string& BaseAddress();
    static bool UseProxy();

    // Whether a request can reach the portal now: the platform's monitor, or
    // a portal whose address is the loopback or on a local route (LAN, VPN)
    // when there is no default route. The portal is the running connection's
    // server, or before the first sign-in the kept one. Asked afresh at every
    // call; never waits.
    static bool IsConnected();

    // A proxy for the address whose credentials are the proxy credential of the build settings.
    static std::shared_ptr<AppWebProxy> CreateProxy(const std::string& address);
    // Made at the first call, the same one afterwards.
    static ProxyHandler& GetHandler();

    // Tests: how many times the state has been built (it must be once a process).
    static int ConstructionCount();
    // Tests: forget the login result, shared cookie, cookies and client defaults.
    static void ResetForTesting();
};

} // namespace vantrel::core
