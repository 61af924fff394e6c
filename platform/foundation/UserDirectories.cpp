/*
 * Builds the app's config, data, state and cache folder paths from the XDG variables or their
 * places under the home folder, and creates folders readable by the user alone.
 */
#include "platform/foundation/UserDirectories.h"

#include "platform/foundation/Error.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace vantrel::foundation {
namespace {

constexpr const char* AppFolder = "vantrel";

// The XDG rules: a variable that is unset, empty or relative is ignored.
std::filesystem::path baseDirectory(const char* variable, const char* fallbackUnderHome) {
    const char* value = std::getenv(variable);
    if (value && g_path_is_absolute(value)) {
        return value;
    }
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset and falls back to GLib's home folder; HOME "/h" gives
    // "/h/.config" for config.
    std::filesystem::path base = home && *home ? home : g_get_home_dir();
    return base / fallbackUnderHome;
}

} // namespace

std::filesystem::path UserDirectories::config() {
    return baseDirectory("XDG_CONFIG_HOME", ".config") / AppFolder;
}

std::filesystem::path UserDirectories::data() {
    return baseDirectory("XDG_DATA_HOME", ".local/share") / AppFolder;
}

std::filesystem::path UserDirectories::state() {
    return baseDirectory("XDG_STATE_HOME", ".local/state") / AppFolder;
}

std::filesystem::path UserDirectories::cache() {
    return baseDirectory("XDG_CACHE_HOME", ".cache") / AppFolder;
}

void UserDirectories::createPrivate(const std::filesystem::path& folder) {
    // Mode 0700 applies to the folders this call creates; folders already there keep theirs.
    if (g_mkdir_with_parents(folder.c_str(), 0700) != 0) {
        // errno is saved before the message is built, which may itself change it.
        const int cause = errno;
        raiseError("foundation", "cannot create the folder " + folder.string() + ": " + std::strerror(cause));
    }
}

} // namespace vantrel::foundation
