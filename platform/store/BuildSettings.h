#pragma once

#include <string>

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
};

} // namespace vantrel::store
