#pragma once

#include <optional>
#include <string>

namespace vantrel::store {

// Secrets in the Secret Service (libsecret), under a schema of our own with one
// attribute, the key. Nothing here ever touches the settings file.
// Failures raise foundation::Error with a message naming the cause (no Secret
// Service on the session bus, a locked collection, ...).
class SecureStore {
public:
    static std::optional<std::string> get(const std::string& key);
    static void set(const std::string& key, const std::string& value);
    static void remove(const std::string& key);
};

} // namespace vantrel::store
