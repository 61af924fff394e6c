#include "platform/foundation/NSError.h"

namespace vantrel::foundation {

NSError::NSError(std::string domain, std::int64_t code, std::map<std::string, std::string> userInfo)
    : domain_(std::move(domain)), code_(code), userInfo_(std::move(userInfo)) {}

// Without a description entry, the text is built from the domain and code, for example "The
// operation could not be completed. (NSURLErrorDomain error -1001.)".
std::string NSError::localizedDescription() const {
    auto description = userInfo_.find(NSLocalizedDescriptionKey);
    if (description != userInfo_.end()) {
        return description->second;
    }
    return "The operation could not be completed. (" + domain_ + " error " + std::to_string(code_) + ".)";
}

} // namespace vantrel::foundation
