#pragma once

#include "platform/foundation/NSObject.h"
#include "platform/foundation/NSURL.h"

#include <memory>

namespace vantrel::foundation {

enum class NSURLRequestCachePolicy {
    // Whatever the protocol's own caching rules say; the default of every request.
    UseProtocolCachePolicy = 0,
};

// A request to load one URL, with the loader's default cache policy and time-out.
class NSURLRequest : public NSObject {
public:
    static constexpr double DefaultTimeoutInterval = 60.0;

    // Raises Error (category "argument") for a null URL.
    static std::shared_ptr<NSURLRequest> requestWithURL(std::shared_ptr<NSURL> url);

    // nullptr once the request is disposed.
    const std::shared_ptr<NSURL>& URL() const { return url_; }
    NSURLRequestCachePolicy cachePolicy() const { return NSURLRequestCachePolicy::UseProtocolCachePolicy; }
    // Seconds.
    double timeoutInterval() const { return DefaultTimeoutInterval; }

    // Lets go of the URL; the URL itself belongs to whoever made it.
    void dispose() override;

private:
    explicit NSURLRequest(std::shared_ptr<NSURL> url) : url_(std::move(url)) {}

    std::shared_ptr<NSURL> url_;
};

} // namespace vantrel::foundation
