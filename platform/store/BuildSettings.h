#pragma once

#include <span>
#include <string>
#include <string_view>

namespace vantrel::store {

// Settings of the build that are secrets (keys, credentials): never written in
// the source. Each is read from an environment variable when set, otherwise
// from the [build] section of $XDG_CONFIG_HOME/vantrel/build.ini, otherwise it
// is the empty text.
class BuildSettings {
public:
    // name is the key in build.ini; the environment variable is
    // VANTREL_ + the name in upper case with '-' turned into '_'
    // ("reporting-app-key" -> VANTREL_REPORTING_APP_KEY).
    static std::string get(const std::string& name);

    // Moves the named settings out of the process's environment into its own
    // memory, so that no child process (the web engine's, where page scripts
    // run) inherits a secret. From then on get() answers these names only and
    // raises an Error for any other, so a setting nobody took cannot leak
    // unnoticed. Called once, first thing in main: changing the environment is
    // unsafe once another thread may read it.
    static void takeFromEnvironment(std::span<const std::string_view> names);
};

} // namespace vantrel::store
