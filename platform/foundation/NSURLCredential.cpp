/*
 * A factory that builds a shared credential, moving the user name and password in rather than
 * copying them.
 */
#include "platform/foundation/NSURLCredential.h"

namespace vantrel::foundation {

std::shared_ptr<NSURLCredential> NSURLCredential::credentialWithUser(std::string user, std::string password,
                                                                     NSURLCredentialPersistence persistence) {
    return std::make_shared<NSURLCredential>(std::move(user), std::move(password), persistence);
}

} // namespace vantrel::foundation
