/*
 * Turns the engine's GErrors into NSError objects that are adopted into the class registry, so
 * that delegates and script handlers can receive them. make builds the user info from the
 * description and, when one is given, the failing URL. load and script pick a domain and a code
 * from the GError and then call make.
 */
#include "platform/webkit/WebKitErrors.h"

#include "platform/webkit/WKWebView.h"
#include "platform/webkit/WebKitClasses.h"
#include "platform/webkit/WebKitLibrary.h"

#include <webkit2/webkit2.h>

#include <map>
#include <utility>

namespace vantrel::webkit {

using foundation::NSError;

namespace {

constexpr const char* NSErrorFailingURLStringKey = "NSErrorFailingURLStringKey";

} // namespace

std::shared_ptr<NSError> WebKitErrors::make(std::string domain, std::int64_t code, std::string description,
                                            const std::string& failingURL) {
    std::map<std::string, std::string> info{{foundation::NSLocalizedDescriptionKey, std::move(description)}};
    // An empty URL, which script errors always pass, adds no failing-URL key.
    if (!failingURL.empty()) {
        info.emplace(NSErrorFailingURLStringKey, failingURL);
    }
    return WebKitClasses::make(std::make_unique<NSError>(std::move(domain), code, std::move(info)), "NSError");
}

std::shared_ptr<NSError> WebKitErrors::load(const GError* error, const std::string& uri) {
    std::int64_t code = foundation::NSURLErrorUnknown;
    // Policy errors keep the engine's own code under WebKitErrorDomain, in place of a URL loading
    // code.
    if (error->domain == WEBKIT_CALL(webkit_policy_error_quark)()) {
        return make(WebKitErrorDomain, error->code, error->message, uri);
    }
    // The checks run in order and the first match wins. A cancelled load, whether reported as a
    // network error or an I/O error, becomes NSURLErrorCancelled.
    if (g_error_matches(error, WEBKIT_CALL(webkit_network_error_quark)(), WEBKIT_NETWORK_ERROR_CANCELLED) ||
        g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
        code = foundation::NSURLErrorCancelled;
    } else if (g_error_matches(error, WEBKIT_CALL(webkit_network_error_quark)(),
                               WEBKIT_NETWORK_ERROR_FILE_DOES_NOT_EXIST)) {
        code = foundation::NSURLErrorFileDoesNotExist;
    } else if (g_error_matches(error, WEBKIT_CALL(webkit_network_error_quark)(),
                               WEBKIT_NETWORK_ERROR_UNKNOWN_PROTOCOL)) {
        code = foundation::NSURLErrorUnsupportedURL;
    } else if (error->domain == G_RESOLVER_ERROR) {
        code = foundation::NSURLErrorCannotFindHost;
    } else if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CONNECTION_REFUSED) ||
               g_error_matches(error, G_IO_ERROR, G_IO_ERROR_HOST_UNREACHABLE) ||
               g_error_matches(error, G_IO_ERROR, G_IO_ERROR_NETWORK_UNREACHABLE)) {
        code = foundation::NSURLErrorCannotConnectToHost;
    } else if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT)) {
        code = foundation::NSURLErrorTimedOut;
    } else if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CONNECTION_CLOSED) ||
               g_error_matches(error, G_IO_ERROR, G_IO_ERROR_BROKEN_PIPE)) {
        code = foundation::NSURLErrorNetworkConnectionLost;
    } else if (g_error_matches(error, G_TLS_ERROR, G_TLS_ERROR_BAD_CERTIFICATE)) {
        code = foundation::NSURLErrorServerCertificateUntrusted;
    } else if (error->domain == G_TLS_ERROR) {
        code = foundation::NSURLErrorSecureConnectionFailed;
    }
    // An error that matches no branch keeps NSURLErrorUnknown, with the engine's message as its
    // description.
    return make(foundation::NSURLErrorDomain, code, error->message, uri);
}

std::shared_ptr<NSError> WebKitErrors::script(const GError* error) {
    // A cancelled evaluation, as when the view is disposed with scripts still running, is reported
    // as an invalidated view rather than as a script exception.
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
        return make(WKErrorDomain, WKErrorWebViewInvalidated, "The web view went away before the script ended");
    }
    if (g_error_matches(error, WEBKIT_CALL(webkit_javascript_error_quark)(), WEBKIT_JAVASCRIPT_ERROR_INVALID_RESULT)) {
        return make(WKErrorDomain, WKErrorJavaScriptResultTypeIsUnsupported, error->message);
    }
    // Every other error, a null one included, is reported as an exception the script threw.
    return make(WKErrorDomain, WKErrorJavaScriptExceptionOccurred, error ? error->message : "The script failed");
}

} // namespace vantrel::webkit
