/*
 * A request without parameters for the method named by constants::PingMethod, answered as JSON;
 * Clone copies it for holders of IApiRequest.
 */
#pragma once

#include "core/ApiRequest.h"
#include "core/CoreConstants.h"

#include <nlohmann/json.hpp>

#include <string>

namespace vantrel::core {

// A server method without parameters.
class ServerMethodRequest : public ApiRequest<nlohmann::json> {
public:
    std::string MethodName() const override { return std::string(constants::PingMethod); }
    std::string Url() const override;
    std::unique_ptr<IApiRequest> Clone() const override { return std::make_unique<ServerMethodRequest>(*this); }
};

} // namespace vantrel::core
