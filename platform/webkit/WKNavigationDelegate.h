#pragma once

#include "platform/foundation/NSURLAuthenticationChallenge.h"
#include "platform/foundation/NSURLCredential.h"
#include "platform/runtime/Method.h"

#include <functional>
#include <memory>

namespace vantrel::webkit {

// The protocol a web view's navigation delegate adopts, and its questions.
// Every question is optional: the web view asks, through the class registry,
// only those the delegate's native class answers, always on the main thread
// and with the web view as the first argument.
//
// - didStartProvisionalNavigation (web view, navigation): a load has begun;
//   nothing of it shows yet.
// - didFinishNavigation (web view, navigation): the page and its resources
//   have loaded.
// - didFailNavigation (web view, navigation, NSError): the load failed after
//   the page had committed (it showed already).
// - didFailProvisionalNavigation (web view, navigation, NSError): the load
//   failed before anything of it showed (an unreachable host, a refused
//   connection, a certificate that does not verify, a load stopped or replaced).
// - didReceiveAuthenticationChallenge (web view, challenge, completion
//   handler): a server asks for credentials. The delegate answers by calling
//   the handler once, now or later; further calls do nothing. Unanswered
//   when the web view goes away, the challenge is cancelled. A delegate that
//   does not answer the question gets the default handling: the load goes on
//   without credentials and shows what the server sends then.
inline constexpr const char* WKNavigationDelegateProtocol = "WKNavigationDelegate";

namespace WKNavigationDelegateSelector {
inline constexpr const char* DidStartProvisionalNavigation = "webView:didStartProvisionalNavigation:";
inline constexpr const char* DidFinishNavigation = "webView:didFinishNavigation:";
inline constexpr const char* DidFailNavigation = "webView:didFailNavigation:withError:";
inline constexpr const char* DidFailProvisionalNavigation = "webView:didFailProvisionalNavigation:withError:";
inline constexpr const char* DidReceiveAuthenticationChallenge =
    "webView:didReceiveAuthenticationChallenge:completionHandler:";
} // namespace WKNavigationDelegateSelector

// The answer to an authentication challenge: a disposition and, for
// UseCredential, the credential (a user name and a password; a credential
// with no native side yet crosses the runtime as a copy of itself). Use
// credential with no credential, or for a server-trust or client-certificate
// challenge, which a password cannot answer, is taken as default handling.
using WKAuthenticationChallengeCompletionHandler =
    std::function<void(foundation::NSURLSessionAuthChallengeDisposition disposition,
                       std::shared_ptr<foundation::NSURLCredential> credential)>;

} // namespace vantrel::webkit

namespace vantrel::runtime::detail {

// A delegate exports the challenge question with a typed completion handler;
// across the boundary it is a block of (NSInteger disposition, credential).
// An argument only: no operation returns one.
template <> struct Marshal<webkit::WKAuthenticationChallengeCompletionHandler> {
    static constexpr Value::Kind kind = Value::Kind::Block;
    static webkit::WKAuthenticationChallengeCompletionHandler in(const Value& value, std::string_view, std::size_t);
};

} // namespace vantrel::runtime::detail
