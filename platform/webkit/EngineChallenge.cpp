/*
 * Wraps a WebKitGTK authentication request as a challenge in Foundation terms. It builds an
 * NSURLProtectionSpace from the request's origin, host, port, realm and scheme, and turns a
 * disposition back into the engine's authenticate or cancel calls. The answered_ flag makes the
 * first answer the only one sent to the engine; followCancellation also sets it when the engine
 * cancels the request itself, so later answers are dropped. The object holds a reference on the
 * request for its lifetime and disconnects its signal handler before releasing it.
 */
#include "platform/webkit/EngineChallenge.h"

#include "platform/webkit/WebKitClasses.h"
#include "platform/webkit/WebKitLibrary.h"

#include <webkit2/webkit2.h>

#include <optional>
#include <string>

namespace vantrel::webkit {

using foundation::NSURLCredentialPersistence;
using foundation::NSURLProtectionSpace;
using foundation::NSURLSessionAuthChallengeDisposition;

namespace {

// Both client-certificate schemes, with and without a PIN, map to one method; any scheme not
// listed falls back to the default method.
const char* authenticationMethod(WebKitAuthenticationScheme scheme) {
    switch (scheme) {
    case WEBKIT_AUTHENTICATION_SCHEME_HTTP_BASIC:
        return foundation::NSURLAuthenticationMethodHTTPBasic;
    case WEBKIT_AUTHENTICATION_SCHEME_HTTP_DIGEST:
        return foundation::NSURLAuthenticationMethodHTTPDigest;
    case WEBKIT_AUTHENTICATION_SCHEME_HTML_FORM:
        return foundation::NSURLAuthenticationMethodHTMLForm;
    case WEBKIT_AUTHENTICATION_SCHEME_NTLM:
        return foundation::NSURLAuthenticationMethodNTLM;
    case WEBKIT_AUTHENTICATION_SCHEME_NEGOTIATE:
        return foundation::NSURLAuthenticationMethodNegotiate;
    case WEBKIT_AUTHENTICATION_SCHEME_CLIENT_CERTIFICATE_REQUESTED:
    case WEBKIT_AUTHENTICATION_SCHEME_CLIENT_CERTIFICATE_PIN_REQUESTED:
        return foundation::NSURLAuthenticationMethodClientCertificate;
    case WEBKIT_AUTHENTICATION_SCHEME_SERVER_TRUST_EVALUATION_REQUESTED:
        return foundation::NSURLAuthenticationMethodServerTrust;
    default:
        return foundation::NSURLAuthenticationMethodDefault;
    }
}

// Anything other than None and Permanent maps to the engine's per-session persistence.
WebKitCredentialPersistence enginePersistence(NSURLCredentialPersistence persistence) {
    switch (persistence) {
    case NSURLCredentialPersistence::None:
        return WEBKIT_CREDENTIAL_PERSISTENCE_NONE;
    case NSURLCredentialPersistence::Permanent:
        return WEBKIT_CREDENTIAL_PERSISTENCE_PERMANENT;
    default:
        return WEBKIT_CREDENTIAL_PERSISTENCE_FOR_SESSION;
    }
}

std::shared_ptr<NSURLProtectionSpace> protectionSpaceOf(WebKitAuthenticationRequest* request) {
    WebKitSecurityOrigin* origin = WEBKIT_CALL(webkit_authentication_request_get_security_origin)(request);
    // A request without an origin gives an empty protocol rather than a null string.
    const char* scheme = origin ? WEBKIT_CALL(webkit_security_origin_get_protocol)(origin) : nullptr;
    std::string protocol = scheme ? scheme : "";
    if (origin) {
        // The protocol has already been copied into a std::string, so the origin's string is not
        // read after the origin is released.
        WEBKIT_CALL(webkit_security_origin_unref)(origin);
    }
    // An empty realm is treated as none, the same as a missing one.
    const char* realm = WEBKIT_CALL(webkit_authentication_request_get_realm)(request);
    return WebKitClasses::make(
        std::make_unique<NSURLProtectionSpace>(
            WEBKIT_CALL(webkit_authentication_request_get_host)(request),
            WEBKIT_CALL(webkit_authentication_request_get_port)(request), protocol,
            realm && *realm ? std::optional<std::string>(realm) : std::nullopt,
            authenticationMethod(WEBKIT_CALL(webkit_authentication_request_get_scheme)(request))),
        "NSURLProtectionSpace");
}

} // namespace

// Takes its own reference on the request, so the request stays valid for as long as this object
// lives; the protection space is built once from that reference.
EngineChallenge::EngineChallenge(WebKitAuthenticationRequest* request)
    : request_(WEBKIT_CAST(WebKitAuthenticationRequest, webkit_authentication_request_get_type, g_object_ref(request))),
      protectionSpace_(protectionSpaceOf(request_)) {}

EngineChallenge::~EngineChallenge() {
    // Zero means followCancellation was never called and there is no handler to disconnect;
    // disconnecting keeps the callback from reaching a destroyed object.
    if (cancelledHandler_) {
        g_signal_handler_disconnect(request_, cancelledHandler_);
    }
    g_object_unref(request_);
}

bool EngineChallenge::isRetry() const {
    return WEBKIT_CALL(webkit_authentication_request_is_retry)(request_);
}

void EngineChallenge::followCancellation() {
    cancelledHandler_ =
        g_signal_connect(request_, "cancelled", G_CALLBACK(+[](WebKitAuthenticationRequest*, gpointer self) {
                             // This only flags the challenge, so a later answer or cancel sends
                             // nothing to the engine.
                             static_cast<EngineChallenge*>(self)->answered_ = true;
                         }),
                         this);
}

void EngineChallenge::answer(NSURLSessionAuthChallengeDisposition disposition,
                             const std::shared_ptr<foundation::NSURLCredential>& credential) {
    // A second answer, or one that comes after the engine cancelled, is ignored.
    if (answered_) {
        return;
    }
    switch (disposition) {
    case NSURLSessionAuthChallengeDisposition::UseCredential:
        // A credential goes to the engine only for protection spaces that take a user and
        // password; otherwise, or when there is no credential, the request gets default handling.
        if (credential && protectionSpace_->takesUserAndPassword()) {
            answered_ = true;
            WebKitCredential* engineCredential =
                WEBKIT_CALL(webkit_credential_new)(credential->user().c_str(), credential->password().c_str(),
                                                   enginePersistence(credential->persistence()));
            WEBKIT_CALL(webkit_authentication_request_authenticate)(request_, engineCredential);
            WEBKIT_CALL(webkit_credential_free)(engineCredential);
            return;
        }
        performDefaultHandling();
        return;
    case NSURLSessionAuthChallengeDisposition::CancelAuthenticationChallenge:
        cancel();
        return;
    default:
        performDefaultHandling();
        return;
    }
}

void EngineChallenge::performDefaultHandling() {
    answered_ = true;
    // Default handling of a server-trust challenge cancels it; for any other method the request is
    // authenticated with no credential.
    if (protectionSpace_->authenticationMethod() == foundation::NSURLAuthenticationMethodServerTrust) {
        WEBKIT_CALL(webkit_authentication_request_cancel)(request_);
    } else {
        WEBKIT_CALL(webkit_authentication_request_authenticate)(request_, nullptr);
    }
}

void EngineChallenge::cancel() {
    // Repeated calls, or a call after an answer or an engine cancellation, do nothing.
    if (!answered_) {
        answered_ = true;
        WEBKIT_CALL(webkit_authentication_request_cancel)(request_);
    }
}

} // namespace vantrel::webkit
