#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace vantrel::foundation {

inline constexpr const char* NSPOSIXErrorDomain = "NSPOSIXErrorDomain";
inline constexpr const char* NSLocalizedDescriptionKey = "NSLocalizedDescription";

// A reported failure as a value: what kind (domain and code) and the text a
// person reads. Unlike Error it is not thrown; it is handed back to a caller
// who may look at it or not.
class NSError {
public:
    NSError(std::string domain, std::int64_t code, std::map<std::string, std::string> userInfo = {});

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
