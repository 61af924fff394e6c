#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace vantrel::demo {

// The demo portal's content, read from a JSON file:
//   { "user":    { "displayName": text, "userId": integer, "culture": text },
//     "entries": [ entry, ... ] }
// where an entry is { "title", "kind" (0 folder, 1 page), "code" (folders),
// "path" (pages), "count", "tags", "meta", "children" and "secured" (folders
// only) }. The pages of a secured folder, and of the folders below it, are
// shown only with the page credential. Entries are answered as the portal
// sends them: all seven members, missing texts as null, missing numbers as 0,
// without "children" and "secured".
class DemoData {
public:
    explicit DemoData(const nlohmann::json& document);
    static DemoData load(const std::filesystem::path& file);

    // The profile answered at sign-in, besides the login itself.
    const nlohmann::json& user() const { return user_; }

    // The entries of one level: the empty code is the top level, a folder's
    // code its children; any other code gives an empty array.
    nlohmann::json level(const std::string& code) const;

    // The page entry with that path, or nullptr.
    const nlohmann::json* page(std::string_view path) const;
    // Whether the page with that path lies in a secured folder.
    bool isSecured(std::string_view path) const { return securedPages_.contains(path); }

    // The path of one page, the first in path order; empty when there is none.
    std::string firstPagePath() const;

private:
    void addLevel(const std::string& code, const nlohmann::json& entries, bool secured);

    nlohmann::json user_;
    std::map<std::string, nlohmann::json> levels_;
    std::map<std::string, nlohmann::json, std::less<>> pages_;
    std::set<std::string, std::less<>> securedPages_;
};

} // namespace vantrel::demo
