#pragma once

#include "platform/foundation/NSObject.h"

#include <optional>
#include <string>

namespace vantrel::foundation {

// How a server asks a client to prove itself.
inline constexpr const char* NSURLAuthenticationMethodDefault = "NSURLAuthenticationMethodDefault";
inline constexpr const char* NSURLAuthenticationMethodHTTPBasic = "NSURLAuthenticationMethodHTTPBasic";
inline constexpr const char* NSURLAuthenticationMethodHTTPDigest = "NSURLAuthenticationMethodHTTPDigest";
inline constexpr const char* NSURLAuthenticationMethodHTMLForm = "NSURLAuthenticationMethodHTMLForm";
inline constexpr const char* NSURLAuthenticationMethodNTLM = "NSURLAuthenticationMethodNTLM";
inline constexpr const char* NSURLAuthenticationMethodNegotiate = "NSURLAuthenticationMethodNegotiate";
inline constexpr const char* NSURLAuthenticationMethodClientCertificate = "NSURLAuthenticationMethodClientCertificate";
inline constexpr const char* NSURLAuthenticationMethodServerTrust = "NSURLAuthenticationMethodServerTrust";

// The place a credential is for: a server (host and port, the scheme it was
// reached by), one of its realms, and how it authenticates. Immutable.
class NSURLProtectionSpace : public NSObject {
public:
    NSURLProtectionSpace(std::string host, int port, std::string protocol, std::optional<std::string> realm,
                         std::string authenticationMethod)
        : host_(std::move(host)), port_(port), protocol_(std::move(protocol)), realm_(std::move(realm)),
          authenticationMethod_(std::move(authenticationMethod)) {}

    const std::string& host() const { return host_; }
    int port() const { return port_; }
    // "http" or "https"; empty when the server did not say.
    const std::string& protocol() const { return protocol_; }
    // None when the server named no realm.
    const std::optional<std::string>& realm() const { return realm_; }
    // One of the NSURLAuthenticationMethod texts.
    const std::string& authenticationMethod() const { return authenticationMethod_; }
    // Whether the method is answered with a user name and a password.
    bool takesUserAndPassword() const;

private:
    std::string host_;
    int port_;
    std::string protocol_;
    std::optional<std::string> realm_;
    std::string authenticationMethod_;
};

} // namespace vantrel::foundation
