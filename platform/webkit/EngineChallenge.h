#pragma once

#include "platform/foundation/NSURLAuthenticationChallenge.h"
#include "platform/foundation/NSURLCredential.h"
#include "platform/foundation/NSURLProtectionSpace.h"

#include <memory>

typedef struct _WebKitAuthenticationRequest WebKitAuthenticationRequest;

namespace vantrel::webkit {

// One of the engine's authentication requests while a web view's delegate
// decides on it: answered once, by the delegate, by the engine cancelling it
// (its load went away), or by the web view going away. Main thread only.
class EngineChallenge {
public:
    // Holds the request until this goes away.
    explicit EngineChallenge(WebKitAuthenticationRequest* request);
    ~EngineChallenge();
    EngineChallenge(const EngineChallenge&) = delete;
    EngineChallenge& operator=(const EngineChallenge&) = delete;

    // The server, realm and method, as the engine reports them; a paired
    // object, so that it can be handed to the delegate.
    const std::shared_ptr<foundation::NSURLProtectionSpace>& protectionSpace() const { return protectionSpace_; }
    // Whether the server refused the credential it was last answered with.
    bool isRetry() const;
    bool isAnswered() const { return answered_; }

    // From now on a cancellation by the engine counts as the answer.
    void followCancellation();
    // Use credential without a credential, or for a method a password does
    // not answer, is taken as the default handling.
    void answer(foundation::NSURLSessionAuthChallengeDisposition disposition,
                const std::shared_ptr<foundation::NSURLCredential>& credential);
    // Never the engine's own dialog: the request goes on without credentials,
    // so the page shows what the server sends to a client without them. A
    // certificate that failed to verify is never accepted.
    void performDefaultHandling();
    // Nothing once answered.
    void cancel();

private:
    WebKitAuthenticationRequest* request_;
    std::shared_ptr<foundation::NSURLProtectionSpace> protectionSpace_;
    bool answered_ = false;
    unsigned long cancelledHandler_ = 0;
};

} // namespace vantrel::webkit
