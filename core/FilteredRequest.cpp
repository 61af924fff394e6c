/*
 * Builds the navigation request's address, adding the code as the only query pair when it holds
 * text.
 */
#include "core/FilteredRequest.h"

#include "core/ApiAddress.h"

namespace vantrel::core {

std::string FilteredRequest::Url() const {
    std::vector<QueryPair> pairs;
    if (code_ && !code_->empty()) {
        pairs.emplace_back(std::string(constants::NavigationCodeKey), *code_);
    }
    return ComposeApiAddress(MethodName(), pairs);
}

} // namespace vantrel::core
