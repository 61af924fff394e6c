#pragma once

#include "platform/foundation/NSError.h"
#include "platform/foundation/NSURL.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::foundation {

enum class NSSearchPathDirectory {
    LibraryDirectory = 5,
};

enum class NSSearchPathDomainMask {
    UserDomainMask = 1,
};

// The file-system questions the app asks. Stateless: the default manager is
// one shared instance only so that callers read like their design.
class NSFileManager {
public:
    static NSFileManager& defaultManager();

    // The user's Library folder is $XDG_DATA_HOME/vantrel/Library (with the
    // XDG fallback to ~/.local/share), read from the environment at each call
    // and created when missing. Other directories and domains have no folder
    // here and give an empty list.
    std::vector<std::shared_ptr<NSURL>> URLsForDirectory(NSSearchPathDirectory directory,
                                                         NSSearchPathDomainMask domainMask) const;

    // Removes a file, a symbolic link (not its target) or a whole directory
    // tree. A missing item or any other failure gives false and, when asked
    // for, an error in the POSIX domain; nothing is thrown.
    bool removeItemAtPath(const std::string& path, std::optional<NSError>* error = nullptr) const;
};

} // namespace vantrel::foundation
