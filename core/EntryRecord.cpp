#include "core/EntryRecord.h"

#include "core/CoreConstants.h"
#include "core/JsonMembers.h"
#include "core/ListParts.h"
#include "platform/foundation/Error.h"

#include <simdjson.h>

#include <limits>
#include <vector>
#include <string>

namespace vantrel::core {
namespace {

using nlohmann::json;

// The navigation answer, which may hold thousands of entries, is read
// straight from the parser's document; only the two values kept whole become
// JSON values of their own.

const char* typeName(simdjson::dom::element value) {
    switch (value.type()) {
    case simdjson::dom::element_type::ARRAY:
        return "array";
    case simdjson::dom::element_type::OBJECT:
        return "object";
    case simdjson::dom::element_type::STRING:
        return "string";
    case simdjson::dom::element_type::BOOL:
        return "boolean";
    case simdjson::dom::element_type::NULL_VALUE:
        return "null";
    default:
        return "number";
    }
}

Text readText(simdjson::dom::element value, std::string_view name, std::string_view what) {
    if (value.is_null()) {
        return std::nullopt;
    }
    std::string_view text;
    if (value.get(text)) {
        RaiseWrongShape(what, name, typeName(value));
    }
    return std::string(text);
}

std::int32_t readInt(simdjson::dom::element value, std::string_view name, std::string_view what) {
    if (value.is_null()) {
        return 0;
    }
    std::int64_t number = 0;
    // A double is the wrong kind even when whole; an integer beyond 63 bits
    // does not read as int64 and is out of range all the same.
    if (value.get(number) || number < std::numeric_limits<std::int32_t>::min() ||
        number > std::numeric_limits<std::int32_t>::max()) {
        RaiseWrongShape(what, name, typeName(value));
    }
    return static_cast<std::int32_t>(number);
}

// A value kept whole, as the JSON reader of the other answers would hold it:
// non-negative integers unsigned, members by name.
json toJson(simdjson::dom::element value) {
    switch (value.type()) {
    case simdjson::dom::element_type::ARRAY: {
        json list = json::array();
        const simdjson::dom::array items(value);
        for (simdjson::dom::element item : items) {
            list.push_back(toJson(item));
        }
        return list;
    }
    case simdjson::dom::element_type::OBJECT: {
        json object = json::object();
        const simdjson::dom::object fields(value);
        for (simdjson::dom::key_value_pair field : fields) {
            object[std::string(field.key)] = toJson(field.value);
        }
        return object;
    }
    case simdjson::dom::element_type::INT64: {
        const std::int64_t number = value.get_int64().value();
        return number >= 0 ? json(static_cast<std::uint64_t>(number)) : json(number);
    }
    case simdjson::dom::element_type::UINT64:
        return value.get_uint64().value();
    case simdjson::dom::element_type::DOUBLE:
        return value.get_double().value();
    case simdjson::dom::element_type::STRING:
        return std::string(value.get_string().value());
    case simdjson::dom::element_type::BOOL:
        return value.get_bool().value();
    case simdjson::dom::element_type::NULL_VALUE:
        break;
    }
    return nullptr;
}

std::shared_ptr<EntryRecord> readEntry(simdjson::dom::element element) {
    constexpr std::string_view what = "navigation entry";
    simdjson::dom::object object;
    if (element.get(object)) {
        RaiseNotAnObject(what, typeName(element));
    }
    // Member by member in the answer's order, so that of a name sent twice the
    // last wins, as with the other answers.
    Text title, code, path;
    std::int32_t kind = 0, count = 0;
    json extraA, extraB;
    for (simdjson::dom::key_value_pair field : object) {
        if (field.key == constants::EntryTitleJson) {
            title = readText(field.value, field.key, what);
        } else if (field.key == constants::EntryCodeJson) {
            code = readText(field.value, field.key, what);
        } else if (field.key == constants::EntryPathJson) {
            path = readText(field.value, field.key, what);
        } else if (field.key == constants::EntryKindJson) {
            kind = readInt(field.value, field.key, what);
        } else if (field.key == constants::EntryCountJson) {
            count = readInt(field.value, field.key, what);
        } else if (field.key == constants::EntryExtraAJson) {
            extraA = toJson(field.value);
        } else if (field.key == constants::EntryExtraBJson) {
            extraB = toJson(field.value);
        }
    }
    auto entry = std::make_shared<EntryRecord>(std::move(title), std::move(code), 0, count, std::move(path),
                                               std::move(extraB), std::move(extraA));
    // Set member by member, so a kind the app does not know stays as sent and
    // the entry still opens as a page.
    entry->Kind = kind;
    return entry;
}

} // namespace


EntryRecord::EntryRecord(Text title, Text code, std::int32_t kind, std::int32_t count, Text path,
                         nlohmann::json extraB, nlohmann::json extraA)
    : Title(std::move(title)), Code(std::move(code)), Path(std::move(path)), ExtraA(std::move(extraA)),
      Count(count), ExtraB(std::move(extraB)) {
    // Only the two known kinds are taken from the constructor.
    if (kind == 0 || kind == 1) {
        Kind = kind;
    }
}

void EntryRecord::Cleanup() {
    ExtraA = nullptr;
}

EntryList ReadEntryList(std::string_view body) {
    // A parser for each answer: kept, its buffers would hold the largest
    // answer's size for the rest of the run.
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    auto error = parser.allocate(body.size(), constants::MaxAnswerNesting);
    if (!error) {
        error = parser.parse(body.data(), body.size()).get(root);
    }
    if (error) {
        if (error == simdjson::DEPTH_ERROR) {
            RaiseNestedTooDeep();
        }
        foundation::raiseError("json", std::string("the answer is not JSON: ") + simdjson::error_message(error));
    }
    simdjson::dom::array list;
    if (root.get(list)) {
        foundation::raiseError("json", std::string("navigation answer is ") + typeName(root) + ", not a list");
    }
    std::vector<simdjson::dom::element> elements;
    elements.reserve(list.size());
    for (simdjson::dom::element element : list) {
        elements.push_back(element);
    }
    // A long answer is read in parts on threads, each entry into its place;
    // the parsed document is only read meanwhile.
    EntryList entries(elements.size());
    ListParts::Run(elements.size(), [&](std::size_t, std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            if (!elements[i].is_null()) {
                entries[i] = readEntry(elements[i]);
            }
        }
    });
    std::erase(entries, nullptr);
    return entries;
}

} // namespace vantrel::core
