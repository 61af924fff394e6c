#pragma once

#include "core/CoreConstants.h"

#include <string>
#include <utility>
#include <vector>

namespace vantrel::core {

// A key and a value of a request's query, before escaping.
using QueryPair = std::pair<std::string, std::string>;

inline constexpr std::string_view QueryPairFormat = constants::QueryPairFormat;
inline constexpr std::string_view QuerySeparator = constants::QuerySeparator;

// The running connection's protocol, server and API suffix followed by the
// method name. The host goes through IDNA and the suffix is encoded as a path,
// so that "bücher.example" or a suffix with a blank make an address; a server
// that is no host name raises foundation::Error.
std::string ApiBaseAddress(const std::string& methodName);

// The address of every request but FixedBaseRequest: the base address; with a
// query of the pairs, each key and value percent-encoded, turned into text by
// QueryPairFormat and joined by QuerySeparator.
std::string ComposeApiAddress(const std::string& methodName, const std::vector<QueryPair>& pairs);

} // namespace vantrel::core
