/*
 * Reads the portal's content document into lookup tables that the demo server answers from. The
 * constructor keeps the user profile, then walks the entry tree depth first through addLevel.
 * addLevel rebuilds each entry as the portal sends it and stores each level's entries under its
 * folder code, with the top level under the empty code. It also indexes pages by path and records
 * which paths lie under a secured folder. Any malformed member stops loading with an Error, so a
 * DemoData that exists has been fully checked; after that it is only read.
 */
#include "tools/portal-demo/DemoData.h"

#include "core/CoreConstants.h"
#include "platform/foundation/Error.h"

#include <fstream>
#include <memory>

namespace vantrel::demo {
namespace {

namespace constants = vantrel::core::constants;
using nlohmann::json;

// Every validation failure in this file ends here; being noreturn, it lets callers skip an else
// branch after each check.
[[noreturn]] void invalid(const std::string& message) {
    foundation::raiseError("DemoData", "demo data: " + message);
}

std::string key(std::string_view name) {
    return std::string(name);
}

// A text member as the portal sends it: the text, or null when the file has none.
json textMember(const json& entry, std::string_view name) {
    // A missing member and an explicit null both give null; any other non-text value, such as a
    // number, stops loading.
    auto found = entry.find(key(name));
    if (found == entry.end() || found->is_null()) {
        return nullptr;
    }
    if (!found->is_string()) {
        invalid("member \"" + key(name) + "\" must be a text in " + entry.dump());
    }
    return *found;
}

// A missing member gives 0, but an explicit null is not an integer and stops loading, as does a
// floating value such as 1.5.
json integerMember(const json& entry, std::string_view name) {
    auto found = entry.find(key(name));
    if (found == entry.end()) {
        return 0;
    }
    if (!found->is_number_integer()) {
        invalid("member \"" + key(name) + "\" must be an integer in " + entry.dump());
    }
    return *found;
}

} // namespace

DemoData::DemoData(const json& document) {
    if (!document.is_object()) {
        invalid("the document must be a JSON object");
    }
    // A missing "user" counts as an empty object, so the profile then holds null texts and a 0
    // number.
    const json& user = document.value("user", json::object());
    if (!user.is_object()) {
        invalid("\"user\" must be an object");
    }
    // Only these three members are kept; anything else under "user" is dropped.
    user_ = json::object();
    user_[key(constants::LoginValue2Json)] = textMember(user, constants::LoginValue2Json);
    user_[key(constants::LoginNumberJson)] = integerMember(user, constants::LoginNumberJson);
    user_[key(constants::LoginValue3Json)] = textMember(user, constants::LoginValue3Json);

    auto entries = document.find("entries");
    if (entries == document.end()) {
        invalid("\"entries\" is missing");
    }
    // The top level is stored under the empty code; folder codes must be non-empty, so no folder
    // can overwrite it.
    addLevel("", *entries, false);
}

DemoData DemoData::load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        invalid("cannot open " + file.string());
    }
    json document;
    try {
        document = json::parse(in);
    } catch (...) {
        foundation::raiseError("DemoData", "demo data: " + file.string() + " is not JSON",
                               std::make_shared<const foundation::Error>(
                                   foundation::Error::fromCurrentException()));
    }
    return DemoData(document);
}

void DemoData::addLevel(const std::string& code, const json& entries, bool secured) {
    if (!entries.is_array()) {
        invalid("the entries of \"" + code + "\" must be an array");
    }
    json level = json::array();
    for (const json& entry : entries) {
        if (!entry.is_object()) {
            invalid("an entry must be an object: " + entry.dump());
        }
        json sent = json::object();
        sent[key(constants::EntryTitleJson)] = textMember(entry, constants::EntryTitleJson);
        sent[key(constants::EntryCodeJson)] = textMember(entry, constants::EntryCodeJson);
        sent[key(constants::EntryPathJson)] = textMember(entry, constants::EntryPathJson);
        sent[key(constants::EntryKindJson)] = integerMember(entry, constants::EntryKindJson);
        // These two members are copied as they are, of any JSON type, and become null when
        // missing.
        sent[key(constants::EntryExtraAJson)] = entry.value(key(constants::EntryExtraAJson), json());
        sent[key(constants::EntryCountJson)] = integerMember(entry, constants::EntryCountJson);
        sent[key(constants::EntryExtraBJson)] = entry.value(key(constants::EntryExtraBJson), json());

        const json& title = sent[key(constants::EntryTitleJson)];
        if (!title.is_string()) {
            invalid("an entry has no title: " + entry.dump());
        }
        // A missing kind reads as 0, so an entry without one is a folder; every kind other than 0
        // is handled as a page.
        if (sent[key(constants::EntryKindJson)] == 0) {
            const json& folderCode = sent[key(constants::EntryCodeJson)];
            if (!folderCode.is_string() || folderCode.get<std::string>().empty()) {
                invalid("folder \"" + title.get<std::string>() + "\" has no code");
            }
            // Claimed before descending, so a nested folder cannot reuse an ancestor's code.
            if (!levels_.emplace(folderCode.get<std::string>(), json::array()).second) {
                invalid("folder code \"" + folderCode.get<std::string>() + "\" is used twice");
            }
            // A missing "secured" means false, but an explicit null is not a boolean and is
            // refused.
            const json& securedMark = entry.value("secured", json(false));
            if (!securedMark.is_boolean()) {
                invalid("\"secured\" of folder \"" + title.get<std::string>() + "\" must be true or false");
            }
            // Security is inherited: a folder counts as secured when it or any ancestor is marked.
            // A missing "children" gives an empty folder; a non-array one fails in the nested
            // call.
            addLevel(folderCode, entry.value("children", json::array()), secured || securedMark.get<bool>());
        } else {
            if (entry.contains("children") || entry.contains("secured")) {
                invalid("page \"" + title.get<std::string>() + "\" has children or a folder's mark");
            }
            const json& path = sent[key(constants::EntryPathJson)];
            if (!path.is_string() || path.get<std::string>().empty()) {
                invalid("page \"" + title.get<std::string>() + "\" has no path");
            }
            // Paths must be unique across the whole tree, not just per level. The entry is copied
            // into pages_ here, and the original then moves into the level.
            if (!pages_.emplace(path.get<std::string>(), sent).second) {
                invalid("page path \"" + path.get<std::string>() + "\" is used twice");
            }
            if (secured) {
                securedPages_.insert(path.get<std::string>());
            }
        }
        level.push_back(std::move(sent));
    }
    // Replaces the empty placeholder that the parent call claimed with the finished entries.
    levels_[code] = std::move(level);
}

json DemoData::level(const std::string& code) const {
    auto found = levels_.find(code);
    // Returns a copy, so the caller may change it freely.
    return found == levels_.end() ? json::array() : found->second;
}

const json* DemoData::page(std::string_view path) const {
    auto found = pages_.find(path);
    return found == pages_.end() ? nullptr : &found->second;
}

std::string DemoData::firstPagePath() const {
    // pages_ is ordered by path, so this is the smallest path in byte order: between "reports/q1"
    // and "overview", "overview" is chosen.
    return pages_.empty() ? std::string() : pages_.begin()->first;
}

} // namespace vantrel::demo
