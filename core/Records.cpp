/*
 * Turns parsed JSON into the app's records and defines the records' constructors. Members are
 * looked up by name through member(), which treats a missing member and a JSON null alike.
 * readText and readInt then check each value's kind and send any mismatch to wrongShape, which
 * raises foundation::Error naming the member and its JSON type, never its value. ReadEntryList
 * walks an array and hands each non-null element to ReadEntry, which moves the extra members out
 * instead of copying them.
 */
#include "core/Records.h"

#include "core/CoreConstants.h"
#include "platform/foundation/Error.h"

#include <limits>

namespace vantrel::core {
namespace {

using nlohmann::json;

// type_name() gives only the JSON kind, such as "string" or "array".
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

Text readText(const json& object, std::string_view name, std::string_view what) {
    const json* value = member(object, name);
    if (!value) {
        return std::nullopt;
    }
    if (!value->is_string()) {
        wrongShape(what, name, *value);
    }
    return value->get<std::string>();
}

std::int32_t readInt(const json& object, std::string_view name, std::string_view what) {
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
    // This line is reached only in range: an unsigned value here is at most INT32_MAX, so reading
    // it as int64_t keeps it. For example, 4294967295 fails the check above and never reaches this
    // cast.
    return static_cast<std::int32_t>(value->get<std::int64_t>());
}

json takeAny(json& object, std::string_view name) {
    auto found = object.find(std::string(name));
    // Moves the member's value out and leaves a null behind in the object; a missing member gives
    // a JSON null.
    return found == object.end() ? json() : std::move(*found);
}

void requireObject(const json& value, std::string_view what) {
    if (!value.is_object()) {
        foundation::raiseError("json", std::string(what) + " is " + value.type_name() + ", not an object");
    }
}

} // namespace

EntryRecord::EntryRecord(Text title, Text code, std::int32_t kind, std::int32_t count, Text path,
                         nlohmann::json extraB, nlohmann::json extraA)
    : Title(std::move(title)), Code(std::move(code)), Path(std::move(path)), ExtraA(std::move(extraA)),
      Count(count), ExtraB(std::move(extraB)) {
    // Only the two known kinds are taken from the constructor.
    if (kind == 0 || kind == 1) {
        // Any other kind leaves Kind at 0; for example, 7 passed here ends up as 0.
        Kind = kind;
    }
}

void EntryRecord::Cleanup() {
    ExtraA = nullptr;
}

ChildRecord::ChildRecord(Text title, std::int32_t number) : Title(std::move(title)), Number(number) {}

ChildRecord::ChildRecord(Text title, std::int32_t number, Text code) : ChildRecord(std::move(title), number) {
    Code = std::move(code);
}

ChildRecord::ChildRecord(Text title, Text code, Text extraText, std::int32_t number)
    : ChildRecord(std::move(title), number, std::move(code)) {
    ExtraText = std::move(extraText);
}

void from_json(const nlohmann::json& json, LoginResult& result) {
    constexpr std::string_view what = "sign-in answer";
    // Members are assigned in place one at a time, so a member of the wrong kind raises with the
    // members before it already written into result.
    requireObject(json, what);
    result.Value1 = readText(json, constants::LoginValue1Json, what);
    result.Token = readText(json, constants::LoginTokenJson, what);
    result.Number = readInt(json, constants::LoginNumberJson, what);
    result.Value2 = readText(json, constants::LoginValue2Json, what);
    result.Value3 = readText(json, constants::LoginValue3Json, what);
}

std::shared_ptr<EntryRecord> ReadEntry(nlohmann::json&& json) {
    constexpr std::string_view what = "navigation entry";
    requireObject(json, what);
    // The two extra members are moved out of json, which is why the answer is taken by rvalue; it
    // is left with nulls in their place.
    auto entry = std::make_shared<EntryRecord>(
        readText(json, constants::EntryTitleJson, what), readText(json, constants::EntryCodeJson, what), 0,
        readInt(json, constants::EntryCountJson, what), readText(json, constants::EntryPathJson, what),
        takeAny(json, constants::EntryExtraBJson), takeAny(json, constants::EntryExtraAJson));
    // Set member by member, so a kind the app does not know stays as sent and
    // the entry still opens as a page.
    entry->Kind = readInt(json, constants::EntryKindJson, what);
    return entry;
}

EntryList ReadEntryList(nlohmann::json&& json) {
    if (!json.is_array()) {
        foundation::raiseError("json", std::string("navigation answer is ") + json.type_name() + ", not a list");
    }
    EntryList entries;
    entries.reserve(json.size());
    for (auto& element : json) {
        // A null element is skipped rather than raised on, so the list can be shorter than the
        // array.
        if (!element.is_null()) {
            entries.push_back(ReadEntry(std::move(element)));
        }
    }
    return entries;
}

} // namespace vantrel::core
