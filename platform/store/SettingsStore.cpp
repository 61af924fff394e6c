/*
 * Stores every setting in one group of a key file. Each call opens the file afresh through
 * KeyFile, so no state is kept between calls, and a change reaches the disk only through save.
 */
#include "platform/store/SettingsStore.h"

#include "platform/foundation/UserDirectories.h"
#include "platform/store/KeyFile.h"
#include "platform/store/PrivateFile.h"

namespace vantrel::store {
namespace {

constexpr const char* Group = "settings";

} // namespace

SettingsStore SettingsStore::standard() {
    return SettingsStore(foundation::UserDirectories::config() / "settings.ini");
}

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) {}

std::optional<std::string> SettingsStore::get(const std::string& key) const {
    return KeyFile(file_).get(Group, key);
}

void SettingsStore::set(const std::string& key, const std::string& value) {
    KeyFile keys(file_);
    keys.set(Group, key, value);
    keys.save();
}

void SettingsStore::remove(const std::string& key) {
    KeyFile keys(file_);
    // Only a key that was there leads to a save; removing an absent key leaves the file untouched.
    if (keys.remove(Group, key)) {
        keys.save();
    }
}

void SettingsStore::reset() {
    PrivateFile::write(file_, "");
}

} // namespace vantrel::store
