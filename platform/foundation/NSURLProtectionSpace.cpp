/*
 * Decides whether a space is answered with a user name and password by matching its method text
 * against six password-based methods; client certificate and server trust are not among them.
 */
#include "platform/foundation/NSURLProtectionSpace.h"

namespace vantrel::foundation {

bool NSURLProtectionSpace::takesUserAndPassword() const {
    return authenticationMethod_ == NSURLAuthenticationMethodDefault ||
           authenticationMethod_ == NSURLAuthenticationMethodHTTPBasic ||
           authenticationMethod_ == NSURLAuthenticationMethodHTTPDigest ||
           authenticationMethod_ == NSURLAuthenticationMethodNTLM ||
           authenticationMethod_ == NSURLAuthenticationMethodHTMLForm ||
           authenticationMethod_ == NSURLAuthenticationMethodNegotiate;
}

} // namespace vantrel::foundation
