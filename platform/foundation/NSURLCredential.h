#pragma once

#include "platform/foundation/NSObject.h"

#include <memory>
#include <string>

namespace vantrel::foundation {

enum class NSURLCredentialPersistence : int {
    // Used for this one answer and forgotten.
    None = 0,
    // Kept, for its protection space only, until the process ends.
    ForSession = 1,
    // Kept beyond the process.
    Permanent = 2,
};

// A user name and a password to answer an authentication challenge with.
// Immutable; the password is never part of a description or a log line.
class NSURLCredential : public NSObject {
public:
    static std::shared_ptr<NSURLCredential> credentialWithUser(std::string user, std::string password,
                                                               NSURLCredentialPersistence persistence);

    NSURLCredential(std::string user, std::string password, NSURLCredentialPersistence persistence)
        : user_(std::move(user)), password_(std::move(password)), persistence_(persistence) {}

    const std::string& user() const { return user_; }
    const std::string& password() const { return password_; }
    NSURLCredentialPersistence persistence() const { return persistence_; }

private:
    std::string user_;
    std::string password_;
    NSURLCredentialPersistence persistence_;
};

} // namespace vantrel::foundation
