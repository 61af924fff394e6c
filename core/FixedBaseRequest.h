#pragma once

#include "core/ApiRequest.h"
#include "core/CoreConstants.h"

#include <nlohmann/json.hpp>

#include <string>

namespace vantrel::core {

// A method under the fixed base address rather than the user's server.
class FixedBaseRequest : public ApiRequest<nlohmann::json> {
public:
    std::string MethodName() const override { return std::string(constants::StatusMethod); }
    std::string Url() const override;
    std::unique_ptr<IApiRequest> Clone() const override { return std::make_unique<FixedBaseRequest>(*this); }
};

} // namespace vantrel::core
