#pragma once

#include "core/ApiRequest.h"
#include "core/CoreConstants.h"
#include "core/EntryRecord.h"

#include <string>
#include <utility>
#include <vector>

namespace vantrel::core {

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

} // namespace vantrel::core
