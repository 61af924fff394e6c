/*
 * Builds the request addresses. apiBase joins the protocol, the encoded server, the encoded API
 * suffix and the method name, and raises foundation::Error when the server cannot be encoded;
 * ComposeApiAddress then adds the escaped query. FixedBaseRequest alone skips apiBase and uses the
 * fixed base address.
 */
#include "core/Requests.h"

#include "core/ConnectionInfo.h"
#include "core/NetworkContext.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/UriBuilder.h"

namespace vantrel::core {
namespace {

// The host goes through IDNA and the suffix is encoded as a path, so that
// "bücher.example" or a suffix with a blank make an address.
std::string apiBase(const std::string& methodName) {
    auto server = foundation::UriBuilder::encodeServer(TextOrEmpty(ConnectionInfo::Server()));
    if (!server) {
        foundation::raiseError("uri", "the server is not a host name (with an optional port)");
    }
    // An absent protocol adds nothing, so the address then starts at the server.
    return TextOrEmpty(ConnectionInfo::Protocol()) + *server +
           foundation::UriBuilder::encodePath(ConnectionInfo::ApiSuffix()) + methodName;
}

} // namespace

std::string ComposeApiAddress(const std::string& methodName, const std::vector<QueryPair>& pairs) {
    foundation::UriBuilder builder(apiBase(methodName));
    std::string query;
    for (const auto& [key, value] : pairs) {
        // The separator goes only between pairs; with no pairs, the query is set empty.
        if (!query.empty()) {
            query += QuerySeparator;
        }
        query += foundation::FormatString(QueryPairFormat, {foundation::UriBuilder::escapeComponent(key),
                                                            foundation::UriBuilder::escapeComponent(value)});
    }
    builder.setQuery(std::move(query));
    return builder.toString();
}

// The login and password are read once here and a clone copies them, so a clone signs in with the
// same credentials even if the running connection changes.
CredentialsRequest::CredentialsRequest() : login_(ConnectionInfo::Login()), password_(ConnectionInfo::Password()) {}

std::vector<QueryPair> CredentialsRequest::Pairs() const {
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

std::string FilteredRequest::Url() const {
    std::vector<QueryPair> pairs;
    // An empty code is treated like an absent one: no pair is added, so the request asks for the
    // top level.
    if (code_ && !code_->empty()) {
        pairs.emplace_back(std::string(constants::NavigationCodeKey), *code_);
    }
    return ComposeApiAddress(MethodName(), pairs);
}

std::string ServerMethodRequest::Url() const {
    return apiBase(MethodName());
}

std::string FixedBaseRequest::Url() const {
    // Nothing is encoded and no query is added: the base address and the method name are joined as
    // they are.
    return NetworkContext::BaseAddress() + MethodName();
}

} // namespace vantrel::core
