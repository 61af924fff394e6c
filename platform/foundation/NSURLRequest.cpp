/*
 * Builds requests that hold a shared URL, refusing a null one, and lets disposal drop that
 * reference before the base marks the object disposed.
 */
#include "platform/foundation/NSURLRequest.h"

#include "platform/foundation/Error.h"

namespace vantrel::foundation {

std::shared_ptr<NSURLRequest> NSURLRequest::requestWithURL(std::shared_ptr<NSURL> url) {
    if (!url) {
        raiseError("argument", "a URL request needs a URL");
    }
    return std::shared_ptr<NSURLRequest>(new NSURLRequest(std::move(url)));
}

void NSURLRequest::dispose() {
    url_.reset();
    NSObject::dispose();
}

} // namespace vantrel::foundation
