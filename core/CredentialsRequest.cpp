/*
 * Builds the sign-in address: the constructor copies the running login and password, Pairs lays
 * them out as five query pairs, and Url composes them under the sign-in method.
 */
#include "core/CredentialsRequest.h"

#include "core/ConnectionInfo.h"

namespace vantrel::core {

// Copied at construction, so later changes to the connection leave this request and its clones
// unchanged.
CredentialsRequest::CredentialsRequest() : login_(ConnectionInfo::Login()), password_(ConnectionInfo::Password()) {}

std::vector<QueryPair> CredentialsRequest::Pairs() const {
    // The grant pair's value is the password key's text, and an absent login or password is sent
    // as an empty value.
    return {
        {std::string(constants::SignInGrantKey), std::string(constants::SignInPasswordKey)},
        {std::string(constants::SignInLoginKey), TextOrEmpty(login_)},
        {std::string(constants::SignInPasswordKey), TextOrEmpty(password_)},
        {std::string(constants::SignInClientKey), std::string(constants::SignInClientValue)},
        {std::string(constants::SignInVersionKey), std::string(constants::SignInVersionValue)},
    };
}

std::string CredentialsRequest::Url() const {
    return ComposeApiAddress(MethodName(), Pairs());
}

} // namespace vantrel::core
