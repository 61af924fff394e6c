#pragma once

#include <filesystem>

namespace vantrel::foundation {

// The app's folders under the XDG base directories. The environment is read at
// every call (GLib caches it at first use, and tests move the home around).
class UserDirectories {
public:
    // $XDG_CONFIG_HOME/vantrel, or ~/.config/vantrel.
    static std::filesystem::path config();
    // $XDG_DATA_HOME/vantrel, or ~/.local/share/vantrel.
    static std::filesystem::path data();
    // $XDG_STATE_HOME/vantrel, or ~/.local/state/vantrel.
    static std::filesystem::path state();
    // $XDG_CACHE_HOME/vantrel, or ~/.cache/vantrel.
    static std::filesystem::path cache();

    // Creates the folder and any missing parent as the user's alone (0700),
    // whatever the process's mask; raises an Error when it cannot.
    static void createPrivate(const std::filesystem::path& folder);
};

} // namespace vantrel::foundation
