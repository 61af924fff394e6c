#pragma once

#include "platform/foundation/NSError.h"

#include <cstdint>
#include <memory>
#include <string>

typedef struct _GError GError;

namespace vantrel::webkit {

// The engine's failures as the errors a web view's delegate and script
// handlers receive: objects paired with the registry's NSError class, so
// that they cross the selector boundary.
class WebKitErrors {
public:
    static std::shared_ptr<foundation::NSError> make(std::string domain, std::int64_t code, std::string description,
                                                     const std::string& failingURL = {});
    // A load's error in the URL loading system's codes, and the engine's own
    // policy errors under their own domain.
    static std::shared_ptr<foundation::NSError> load(const GError* error, const std::string& uri);
    // Why a script evaluation gave no value, in WKErrorDomain.
    static std::shared_ptr<foundation::NSError> script(const GError* error);
};

} // namespace vantrel::webkit
