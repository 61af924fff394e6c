#include "platform/store/BuildSettings.h"

#include "platform/foundation/Error.h"
#include "platform/foundation/UserDirectories.h"
#include "platform/store/KeyFile.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>

namespace vantrel::store {
namespace {

std::string variableOf(std::string_view name) {
    std::string variable = "VANTREL_";
    for (char c : name) {
        variable += c == '-' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return variable;
}

// Each taken name with its value from the environment, if it had one. Written
// once before any other thread exists, only read afterwards.
using Taken = std::map<std::string, std::optional<std::string>, std::less<>>;
std::optional<Taken>& taken() {
    static std::optional<Taken> values;
    return values;
}

} // namespace

void BuildSettings::takeFromEnvironment(std::span<const std::string_view> names) {
    Taken values;
    for (std::string_view name : names) {
        const std::string variable = variableOf(name);
        std::optional<std::string> value;
        if (char* found = std::getenv(variable.c_str())) {
            value = found;
            // Removing the variable drops only the pointer: the text stays in
            // the block the process started with, which /proc shows to
            // anyone who may read the process's environment.
            std::memset(found, 0, value->size());
        }
        unsetenv(variable.c_str());
        values.emplace(name, std::move(value));
    }
    taken() = std::move(values);
}

std::string BuildSettings::get(const std::string& name) {
    if (const auto& values = taken()) {
        const auto found = values->find(name);
        if (found == values->end()) {
            foundation::raiseError("store", "the build setting \"" + name +
                                                "\" was not taken from the environment at start-up");
        }
        if (found->second) {
            return *found->second;
        }
    } else if (const char* value = std::getenv(variableOf(name).c_str())) {
        return value;
    }
    return KeyFile(foundation::UserDirectories::config() / "build.ini").get("build", name).value_or("");
}

} // namespace vantrel::store
