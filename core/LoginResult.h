#pragma once

#include "core/Text.h"

#include <nlohmann/json.hpp>

#include <cstdint>

namespace vantrel::core {

// The server's answer to the sign-in. Like every record, a plain holder of
// values shared by reference (std::shared_ptr) and never copied; a new one
// has every text absent and every integer 0.
struct LoginResult {
    Text Value1;
    Text Token;
    std::int32_t Number = 0;
    Text Value2;
    Text Value3;
};

// JSON reading by member name. A missing member leaves the text absent or the
// integer 0; JSON null reads as absent. A value of the wrong kind (a string where
// a number belongs) raises foundation::Error.
void from_json(const nlohmann::json& json, LoginResult& result);

} // namespace vantrel::core
