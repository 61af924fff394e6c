#include "core/EntryRecord.h"

#include "core/CoreConstants.h"
#include "core/JsonMembers.h"
#include "platform/foundation/Error.h"

#include <string>

namespace vantrel::core {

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

std::shared_ptr<EntryRecord> ReadEntry(nlohmann::json&& json) {
    constexpr std::string_view what = "navigation entry";
    RequireJsonObject(json, what);
    auto entry = std::make_shared<EntryRecord>(
        ReadJsonText(json, constants::EntryTitleJson, what), ReadJsonText(json, constants::EntryCodeJson, what), 0,
        ReadJsonInt(json, constants::EntryCountJson, what), ReadJsonText(json, constants::EntryPathJson, what),
        TakeJsonMember(json, constants::EntryExtraBJson), TakeJsonMember(json, constants::EntryExtraAJson));
    // Set member by member, so a kind the app does not know stays as sent and
    // the entry still opens as a page.
    entry->Kind = ReadJsonInt(json, constants::EntryKindJson, what);
    return entry;
}

EntryList ReadEntryList(nlohmann::json&& json) {
    if (!json.is_array()) {
        foundation::raiseError("json", std::string("navigation answer is ") + json.type_name() + ", not a list");
    }
    EntryList entries;
    entries.reserve(json.size());
    for (auto& element : json) {
        if (!element.is_null()) {
            entries.push_back(ReadEntry(std::move(element)));
        }
    }
    return entries;
}

} // namespace vantrel::core
