#pragma once

#include "core/Text.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace vantrel::core {

// Plain holders of values, shared by reference (std::shared_ptr) and never
// copied: the list the JSON reader made, the row that wraps a record and the
// screen that receives a chosen one hold the same object. A new record starts
// with every text absent, every integer 0 and every flag false.

// The server's answer to the sign-in.
struct LoginResult {
    Text Value1;
    Text Token;
    std::int32_t Number = 0;
    Text Value2;
    Text Value3;
};

// One entry of a navigation list: a folder (kind 0) or a page (any other kind).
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

// One entry of the main menu; the system makes these itself.
class ChildRecord {
public:
    ChildRecord(Text title, std::int32_t number);
    ChildRecord(Text title, std::int32_t number, Text code);
    ChildRecord(Text title, Text code, Text extraText, std::int32_t number);

    Text Code;
    Text Title;
    Text ExtraText;
    std::int32_t Number = 0;
    bool Flag = false;
    std::int32_t ExtraNumber = 0;

    void Cleanup() {}
};

// Records of the portal's data model that no operation of the app uses yet.
class ItemRecord {
public:
    explicit ItemRecord(Text text) : Text1(std::move(text)) {}
    Text Text1;
};

class TripleRecord {
public:
    TripleRecord(Text text1, Text text2, Text text3)
        : Text1(std::move(text1)), Text2(std::move(text2)), Text3(std::move(text3)) {}
    Text Text1;
    Text Text2;
    Text Text3;
};

struct FlagRecord {
    Text Text1;
    Text Text2;
    bool Flag = false;
};

struct SingleRecord {
    Text Text1;
};

using EntryList = std::vector<std::shared_ptr<EntryRecord>>;

// JSON reading by member name. A missing member leaves the text absent or the
// integer 0; JSON null reads as absent. A value of the wrong kind (a string where
// a number belongs, an object where a list belongs) raises foundation::Error.
void from_json(const nlohmann::json& json, LoginResult& result);

// Reads an answer's text as JSON. An answer nested deeper than
// constants::MaxAnswerNesting is refused before it is parsed; the error says
// where the text stops being JSON, never what it holds.
nlohmann::json ParseAnswer(std::string_view body);

// Reads one navigation answer from its text: a JSON array of entry objects,
// by the same member rules. A null element carries nothing to show and is left
// out of the list. Text that is not JSON, or nests deeper than
// constants::MaxAnswerNesting, raises foundation::Error saying where it stops
// being readable, never what it holds.
EntryList ReadEntryList(std::string_view body);

} // namespace vantrel::core
