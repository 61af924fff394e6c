#pragma once

#include "core/ApiAddress.h"
#include "core/ApiRequest.h"
#include "core/CoreConstants.h"
#include "core/LoginResult.h"

#include <string>
#include <vector>

namespace vantrel::core {

// Signs in. The login and password are those of the running connection at construction.
class CredentialsRequest : public ApiRequest<LoginResult> {
public:
    CredentialsRequest();
    std::string MethodName() const override { return std::string(constants::SignInMethod); }
    std::string Url() const override;
    std::unique_ptr<IApiRequest> Clone() const override { return std::make_unique<CredentialsRequest>(*this); }

    // The five pairs in the order they are sent.
    std::vector<QueryPair> Pairs() const;

private:
    Text login_;
    Text password_;
};

} // namespace vantrel::core
