#pragma once

#include "core/Text.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string_view>

namespace vantrel::core {

// Reading one member of a server's JSON object by name, for the records. A
// missing member and JSON null read as the absent text or 0; a value of the
// wrong kind (a string where a number belongs) raises foundation::Error naming
// what was read (`what`) and the member, never its value.
void RequireJsonObject(const nlohmann::json& value, std::string_view what);
Text ReadJsonText(const nlohmann::json& object, std::string_view name, std::string_view what);
std::int32_t ReadJsonInt(const nlohmann::json& object, std::string_view name, std::string_view what);

// The member moved out of the object whatever it holds; JSON null when missing.
nlohmann::json TakeJsonMember(nlohmann::json& object, std::string_view name);

} // namespace vantrel::core
