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

// The errors of an unreadable answer, shared by every reader of the answers.
// They never quote the answer: it may echo the request's address, and with it
// the password of the sign-in.
[[noreturn]] void RaiseWrongShape(std::string_view what, std::string_view member, std::string_view typeName);
[[noreturn]] void RaiseNotAnObject(std::string_view what, std::string_view typeName);
[[noreturn]] void RaiseNestedTooDeep();

// Reads an answer's text as JSON. An answer nested deeper than
// constants::MaxAnswerNesting is refused before it is parsed; the error says
// where the text stops being JSON, never what it holds.
nlohmann::json ParseAnswer(std::string_view body);

} // namespace vantrel::core
