#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vantrel::store {

// The app's key-value settings: one GKeyFile, by default
// $XDG_CONFIG_HOME/vantrel/settings.ini. Every read parses the file afresh and
// every write replaces it at once, atomically, with mode 0600. A key that holds
// nothing (missing, or an empty value) reads as absent.
// A file that cannot be parsed raises foundation::Error (category
// "store-format") naming the file and the cause; the caller decides what to do
// about it. Other failures of the file raise category "store".
class SettingsStore {
public:
    // The standard, unnamed settings file of the app.
    static SettingsStore standard();
    explicit SettingsStore(std::filesystem::path file);

    const std::filesystem::path& file() const { return file_; }

    std::optional<std::string> get(const std::string& key) const;
    void set(const std::string& key, const std::string& value);
    void remove(const std::string& key);

    // Writes an empty file in place of an unreadable one.
    void reset();

private:
    std::filesystem::path file_;
};

} // namespace vantrel::store
