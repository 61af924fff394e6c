/*
 * Gives the process a throwaway HOME and XDG config, data, state and cache directories, all inside
 * one folder made by mkdtemp. The constructor saves each variable's previous value, then points
 * the variable at its new folder. The destructor puts back the saved values or unsets the
 * variables that had none, then deletes the folder tree.
 */
#include "tests/support/TempHome.h"

#include <glib.h>

#include <cstdlib>
#include <stdexcept>

namespace vantrel::testing {
namespace {

const std::map<std::string, std::string> layout = {
    {"HOME", "home"},         {"XDG_CONFIG_HOME", "config"}, {"XDG_DATA_HOME", "data"},
    {"XDG_STATE_HOME", "state"}, {"XDG_CACHE_HOME", "cache"},
};

} // namespace

TempHome::TempHome() {
    auto base = std::filesystem::temp_directory_path() / "vantrel-test-XXXXXX";
    std::string pattern = base.string();
    // mkdtemp replaces the trailing XXXXXX in place, so it is handed the writable buffer of a copy
    // of the path.
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot create a temporary home");
    }
    root_ = pattern;
    for (const auto& [variable, folder] : layout) {
        const char* old = std::getenv(variable.c_str());
        // An unset variable is saved as nullopt, so the destructor unsets it instead of setting it
        // to an empty string.
        saved_[variable] = old ? std::optional<std::string>(old) : std::nullopt;
        std::filesystem::create_directories(root_ / folder);
        setenv(variable.c_str(), (root_ / folder).c_str(), 1);
    }
    // GLib caches the XDG directories at first use; tests change them often.
    g_reload_user_special_dirs_cache();
}

TempHome::~TempHome() {
    for (const auto& [variable, value] : saved_) {
        if (value) {
            setenv(variable.c_str(), value->c_str(), 1);
        } else {
            unsetenv(variable.c_str());
        }
    }
    std::error_code ignored;
    // Uses the error_code overload, so a failed removal is ignored and the destructor never
    // throws.
    std::filesystem::remove_all(root_, ignored);
}

} // namespace vantrel::testing
