#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace vantrel::testing {

// A fresh HOME and XDG base directories for the life of the object; the
// previous environment comes back and the directories are removed at the end.
class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path configHome() const { return root_ / "config"; }
    std::filesystem::path dataHome() const { return root_ / "data"; }
    std::filesystem::path stateHome() const { return root_ / "state"; }

private:
    std::filesystem::path root_;
    std::map<std::string, std::optional<std::string>> saved_;
};

} // namespace vantrel::testing
