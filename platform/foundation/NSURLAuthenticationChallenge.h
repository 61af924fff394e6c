#pragma once

#include "platform/foundation/NSObject.h"
#include "platform/foundation/NSURLProtectionSpace.h"

#include <memory>

namespace vantrel::foundation {

// How the receiver of a challenge answers it.
enum class NSURLSessionAuthChallengeDisposition : int {
    // With the credential given alongside.
    UseCredential = 0,
    // As if nobody had been asked: the request goes on without a credential.
    PerformDefaultHandling = 1,
    // The request is cancelled.
    CancelAuthenticationChallenge = 2,
    // This protection space is declined; the request goes on without a credential.
    RejectProtectionSpace = 3,
};

// A server's request for proof: where it comes from (the protection space)
// and how many answers to it have failed already.
class NSURLAuthenticationChallenge : public NSObject {
public:
    NSURLAuthenticationChallenge(std::shared_ptr<NSURLProtectionSpace> protectionSpace, int previousFailureCount)
        : protectionSpace_(std::move(protectionSpace)), previousFailureCount_(previousFailureCount) {}

    const std::shared_ptr<NSURLProtectionSpace>& protectionSpace() const { return protectionSpace_; }
    int previousFailureCount() const { return previousFailureCount_; }

private:
    std::shared_ptr<NSURLProtectionSpace> protectionSpace_;
    int previousFailureCount_;
};

} // namespace vantrel::foundation
