/*
 * Turns a server's answer text into JSON and reads named members of its objects for the record
 * readers. ParseAnswer scans the raw text for depth before parsing. The readers treat a missing or
 * null member as absent, and check each value's kind and, for integers, its range. The errors
 * raised here all use category "json" and name only the reader, the member, a JSON type name or a
 * byte offset.
 */
#include "core/JsonMembers.h"

#include "core/CoreConstants.h"
#include "platform/foundation/Error.h"

#include <limits>
#include <string>

namespace vantrel::core {
namespace {

using nlohmann::json;

// Only the value's type name goes on, so the message never carries the value.
[[noreturn]] void wrongShape(std::string_view what, std::string_view member, const json& value) {
    RaiseWrongShape(what, member, value.type_name());
}

// The deepest nesting of lists and objects, found without parsing: a value
// nested a hundred thousand times would otherwise be built, and later copied
// or freed, one level at a time. Brackets inside strings do not count.
void requireNestingWithin(std::string_view text, int limit) {
    // Counts opening brackets outside strings; an unmatched closer only lowers the count, as
    // pairing is left to the parser.
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                // The character after a backslash is taken literally, so an escaped quote does not
                // end the string.
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Stops at the first bracket past the limit: with a limit of 2, the text [[[ raises at
            // its third bracket.
            if (++depth > limit) {
                RaiseNestedTooDeep();
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
}

const json* member(const json& object, std::string_view name) {
    auto found = object.find(std::string(name));
    // A null value counts as missing, so both read as absent text or 0.
    if (found == object.end() || found->is_null()) {
        return nullptr;
    }
    return &*found;
}

} // namespace

void RaiseWrongShape(std::string_view what, std::string_view member, std::string_view typeName) {
    foundation::raiseError("json", std::string(what) + ": member \"" + std::string(member) + "\" holds " +
                                       std::string(typeName) + ", not the expected kind");
}

void RaiseNotAnObject(std::string_view what, std::string_view typeName) {
    foundation::raiseError("json", std::string(what) + " is " + std::string(typeName) + ", not an object");
}

void RaiseNestedTooDeep() {
    foundation::raiseError("json", "the answer is nested deeper than " + std::to_string(constants::MaxAnswerNesting) +
                                       " levels");
}

json ParseAnswer(std::string_view body) {
    requireNestingWithin(body, constants::MaxAnswerNesting);
    try {
        return json::parse(body);
    } catch (const json::parse_error& error) {
        // Only the parser's byte offset is passed on, not its own message.
        foundation::raiseError("json", "the answer is not JSON (stops at byte " + std::to_string(error.byte) + ")");
    }
}

void RequireJsonObject(const json& value, std::string_view what) {
    if (!value.is_object()) {
        RaiseNotAnObject(what, value.type_name());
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
    // For example, 3000000000 is held unsigned and exceeds 2147483647, so it is refused; -5 is
    // signed and within range.
    const bool fits = value->is_number_unsigned()
                          ? value->get<std::uint64_t>() <= static_cast<std::uint64_t>(highest)
                          : value->get<std::int64_t>() >= lowest && value->get<std::int64_t>() <= highest;
    if (!fits) {
        wrongShape(what, name, *value);
    }
    return static_cast<std::int32_t>(value->get<std::int64_t>());
}

} // namespace vantrel::core
