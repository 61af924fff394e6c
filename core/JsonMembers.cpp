#include "core/JsonMembers.h"

#include "platform/foundation/Error.h"

#include <limits>
#include <string>

namespace vantrel::core {
namespace {

using nlohmann::json;

[[noreturn]] void wrongShape(std::string_view what, std::string_view member, const json& value) {
    foundation::raiseError("json", std::string(what) + ": member \"" + std::string(member) +
                                       "\" holds " + value.type_name() + ", not the expected kind");
}

const json* member(const json& object, std::string_view name) {
    auto found = object.find(std::string(name));
    if (found == object.end() || found->is_null()) {
        return nullptr;
    }
    return &*found;
}

} // namespace

void RequireJsonObject(const json& value, std::string_view what) {
    if (!value.is_object()) {
        foundation::raiseError("json", std::string(what) + " is " + value.type_name() + ", not an object");
    }
}

Text ReadJsonText(const json& object, std::string_view name, std::string_view what) {
    const json* value = member(object, name);
    if (!value) {
        return std::nullopt;
    }
    if (!value->is_string()) {
        wrongShape(what, name, *value);
    }
    return value->get<std::string>();
}

std::int32_t ReadJsonInt(const json& object, std::string_view name, std::string_view what) {
    const json* value = member(object, name);
    if (!value) {
        return 0;
    }
    if (!value->is_number_integer()) {
        wrongShape(what, name, *value);
    }
    // The parser keeps non-negative numbers unsigned; read as signed, the
    // largest of them would wrap round into range.
    constexpr auto lowest = std::numeric_limits<std::int32_t>::min();
    constexpr auto highest = std::numeric_limits<std::int32_t>::max();
    const bool fits = value->is_number_unsigned()
                          ? value->get<std::uint64_t>() <= static_cast<std::uint64_t>(highest)
                          : value->get<std::int64_t>() >= lowest && value->get<std::int64_t>() <= highest;
    if (!fits) {
        wrongShape(what, name, *value);
    }
    return static_cast<std::int32_t>(value->get<std::int64_t>());
}

json TakeJsonMember(json& object, std::string_view name) {
    auto found = object.find(std::string(name));
    return found == object.end() ? json() : std::move(*found);
}

} // namespace vantrel::core
