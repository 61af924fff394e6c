/*
 * Builds request addresses from the connection settings. ApiBaseAddress joins the protocol, the
 * encoded server, the encoded API suffix and the method name. ComposeApiAddress appends a query of
 * escaped key-value pairs.
 */
#include "core/ApiAddress.h"

#include "core/ConnectionInfo.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/UriBuilder.h"

namespace vantrel::core {

std::string ApiBaseAddress(const std::string& methodName) {
    auto server = foundation::UriBuilder::encodeServer(TextOrEmpty(ConnectionInfo::Server()));
    // Raises before anything is joined, so no address with an invalid host is ever returned.
    if (!server) {
        foundation::raiseError("uri", "the server is not a host name (with an optional port)");
    }
    return TextOrEmpty(ConnectionInfo::Protocol()) + *server +
           foundation::UriBuilder::encodePath(ConnectionInfo::ApiSuffix()) + methodName;
}

std::string ComposeApiAddress(const std::string& methodName, const std::vector<QueryPair>& pairs) {
    foundation::UriBuilder builder(ApiBaseAddress(methodName));
    std::string query;
    for (const auto& [key, value] : pairs) {
        // The separator goes only between pairs, so an empty list leaves an empty query.
        if (!query.empty()) {
            query += QuerySeparator;
        }
        query += foundation::FormatString(QueryPairFormat, {foundation::UriBuilder::escapeComponent(key),
                                                            foundation::UriBuilder::escapeComponent(value)});
    }
    builder.setQuery(std::move(query));
    return builder.toString();
}

} // namespace vantrel::core
