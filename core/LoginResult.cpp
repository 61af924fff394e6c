/*
 * Fills a LoginResult from a parsed sign-in answer, refusing anything that is not a JSON object
 * before reading its five members by name.
 */
#include "core/LoginResult.h"

#include "core/CoreConstants.h"
#include "core/JsonMembers.h"

namespace vantrel::core {

void from_json(const nlohmann::json& json, LoginResult& result) {
    // Names the answer in any error raised.
    constexpr std::string_view what = "sign-in answer";
    RequireJsonObject(json, what);
    result.Value1 = ReadJsonText(json, constants::LoginValue1Json, what);
    result.Token = ReadJsonText(json, constants::LoginTokenJson, what);
    result.Number = ReadJsonInt(json, constants::LoginNumberJson, what);
    result.Value2 = ReadJsonText(json, constants::LoginValue2Json, what);
    result.Value3 = ReadJsonText(json, constants::LoginValue3Json, what);
}

} // namespace vantrel::core
