#pragma once

#include "core/Text.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace vantrel::core {

// One entry of a navigation list: a folder (kind 0) or a page (any other kind).
// Shared by reference and never copied: the list the JSON reader made, the row
// that wraps the record and the screen that receives a chosen one hold the same object.
class EntryRecord {
public:
    EntryRecord(Text title, Text code, std::int32_t kind, std::int32_t count, Text path,
                nlohmann::json extraB, nlohmann::json extraA);

    Text Title;
    Text Code;
    Text Path;
    std::int32_t Kind = 0;
    nlohmann::json ExtraA;  // whatever the server sends; never read
    std::int32_t Count = 0;
    nlohmann::json ExtraB;  // whatever the server sends; never read

    // Drops ExtraA; nothing else changes.
    void Cleanup();
};

using EntryList = std::vector<std::shared_ptr<EntryRecord>>;

// Reads one navigation answer from its text: a JSON array of entry objects.
// A null element carries nothing to show and is left out of the list. A
// missing member leaves the text absent or the integer 0; a value of the wrong
// kind (an object where a list belongs) raises foundation::Error, and so does
// text that is not JSON or nests deeper than constants::MaxAnswerNesting,
// saying where it stops being readable, never what it holds.
EntryList ReadEntryList(std::string_view body);

} // namespace vantrel::core
