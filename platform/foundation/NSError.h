#pragma once

#include "platform/foundation/NSObject.h"

#include <cstdint>
#include <map>
#include <string>

namespace vantrel::foundation {

inline constexpr const char* NSPOSIXErrorDomain = "NSPOSIXErrorDomain";
inline constexpr const char* NSURLErrorDomain = "NSURLErrorDomain";
inline constexpr const char* NSLocalizedDescriptionKey = "NSLocalizedDescription";

// The codes of NSURLErrorDomain that the platform reports.
enum NSURLErrorCode : std::int64_t {
    NSURLErrorUnknown = -1,
    NSURLErrorCancelled = -999,
    NSURLErrorBadURL = -1000,
    NSURLErrorTimedOut = -1001,
    NSURLErrorUnsupportedURL = -1002,
    NSURLErrorCannotFindHost = -1003,
    NSURLErrorCannotConnectToHost = -1004,
    NSURLErrorNetworkConnectionLost = -1005,
    NSURLErrorFileDoesNotExist = -1100,
    NSURLErrorSecureConnectionFailed = -1200,
    NSURLErrorServerCertificateUntrusted = -1202,
};

// A reported failure as a value: what kind (domain and code) and the text a
// person reads. Unlike Error it is not thrown; it is handed back to a caller
// who may look at it or not. It is also an object, so that it can be handed
// to a delegate across the object runtime; copies are plain values again.
class NSError : public NSObject {
public:
    NSError(std::string domain, std::int64_t code, std::map<std::string, std::string> userInfo = {});
    NSError(const NSError& other) : NSObject(), domain_(other.domain_), code_(other.code_), userInfo_(other.userInfo_) {}
    NSError& operator=(const NSError& other) {
        domain_ = other.domain_;
        code_ = other.code_;
        userInfo_ = other.userInfo_;
        return *this;
    }

    const std::string& domain() const { return domain_; }
    std::int64_t code() const { return code_; }
    const std::map<std::string, std::string>& userInfo() const { return userInfo_; }

    // The NSLocalizedDescriptionKey entry, or a generic text naming domain and code.
    std::string localizedDescription() const;

private:
    std::string domain_;
    std::int64_t code_;
    std::map<std::string, std::string> userInfo_;
};

} // namespace vantrel::foundation
