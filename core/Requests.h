#pragma once

#include "core/ApiRequest.h"
#include "core/CoreConstants.h"
#include "core/Records.h"

#include <string>
#include <utility>
#include <vector>

namespace vantrel::core {

// A key and a value of a request's query, before escaping.
using QueryPair = std::pair<std::string, std::string>;

// The address of every request but FixedBaseRequest: protocol, server, API
// suffix and method name joined; with a query of the pairs, each key and value
// percent-encoded, turned into text by QueryPairFormat and joined by QuerySeparator.
std::string ComposeApiAddress(const std::string& methodName, const std::vector<QueryPair>& pairs);

inline constexpr std::string_view QueryPairFormat = constants::QueryPairFormat;
inline constexpr std::string_view QuerySeparator = constants::QuerySeparator;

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

// Loads one level of the navigation menu: the top level when the code is absent or empty.
class FilteredRequest : public ApiRequest<EntryList> {
public:
    FilteredRequest(Text code, std::vector<std::string> values, bool flag)
        : code_(std::move(code)), values_(std::move(values)), flag_(flag) {}
    std::string MethodName() const override { return std::string(constants::NavigationMethod); }
    std::string Url() const override;
    std::unique_ptr<IApiRequest> Clone() const override { return std::make_unique<FilteredRequest>(*this); }

    const Text& Code() const { return code_; }
    const std::vector<std::string>& Values() const { return values_; }
    bool Flag() const { return flag_; }

private:
    Text code_;
    // Kept as the server interface defines them; they do not reach the address.
    std::vector<std::string> values_;
    bool flag_;
};

// A server method without parameters.
class ServerMethodRequest : public ApiRequest<nlohmann::json> {
public:
    std::string MethodName() const override { return std::string(constants::PingMethod); }
    std::string Url() const override;
    std::unique_ptr<IApiRequest> Clone() const override { return std::make_unique<ServerMethodRequest>(*this); }
};

// A method under the fixed base address rather than the user's server.
class FixedBaseRequest : public ApiRequest<nlohmann::json> {
public:
    std::string MethodName() const override { return std::string(constants::StatusMethod); }
    std::string Url() const override;
    std::unique_ptr<IApiRequest> Clone() const override { return std::make_unique<FixedBaseRequest>(*this); }
};

} // namespace vantrel::core
