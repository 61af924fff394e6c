#include "platform/store/BuildSettings.h"

#include "platform/foundation/UserDirectories.h"
#include "platform/store/KeyFile.h"

#include <cctype>
#include <cstdlib>

namespace vantrel::store {

std::string BuildSettings::get(const std::string& name) {
    std::string variable = "VANTREL_";
    for (char c : name) {
        variable += c == '-' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (const char* value = std::getenv(variable.c_str())) {
        return value;
    }
    return KeyFile(foundation::UserDirectories::config() / "build.ini").get("build", name).value_or("");
}

} // namespace vantrel::store
