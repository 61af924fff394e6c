#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace vantrel::demo {

// The demo portal's content, read from a JSON file:
//   { "user":    { "displayName": text, "userId": integer, "culture": text },
//     "entries": [ entry, ... ] }
// where an entry is { "title", "kind" (0 folder, 1 page), "code" (folders),
// "path" (pages), "count", "tags", "meta", "children" (folders only) }.
// Entries are answered as the portal sends them: all seven members, missing
// texts as null, missing numbers as 0, without "children".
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

    // The path of one page, the first in path order; empty when there is none.
    std::string firstPagePath() const;

private:
    void addLevel(const std::string& code, const nlohmann::json& entries);

    nlohmann::json user_;
    std::map<std::string, nlohmann::json> levels_;
    std::map<std::string, nlohmann::json, std::less<>> pages_;
};

} // namespace vantrel::demo
