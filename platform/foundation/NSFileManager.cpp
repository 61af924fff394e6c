#include "platform/foundation/NSFileManager.h"

#include "platform/foundation/DiagnosticLog.h"

#include <glib.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace vantrel::foundation {
namespace {

namespace fs = std::filesystem;

// Not g_get_user_data_dir(): GLib caches it, and the environment may change
// while the process runs (tests do).
fs::path userDataHome() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // The base-directory rules ignore a relative value.
    if (dataHome && fs::path(dataHome).is_absolute()) {
        return dataHome;
    }
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : g_get_home_dir()) / ".local" / "share";
}

bool fail(const std::string& path, std::error_code code, std::optional<NSError>* error) {
    if (error) {
        *error = NSError(NSPOSIXErrorDomain, code.value(),
                         {{NSLocalizedDescriptionKey, "Could not remove \"" + path + "\": " + code.message()}});
    }
    return false;
}

} // namespace

NSFileManager& NSFileManager::defaultManager() {
    static NSFileManager manager;
    return manager;
}

std::vector<std::shared_ptr<NSURL>> NSFileManager::URLsForDirectory(NSSearchPathDirectory directory,
                                                                    NSSearchPathDomainMask domainMask) const {
    if (directory != NSSearchPathDirectory::LibraryDirectory ||
        domainMask != NSSearchPathDomainMask::UserDomainMask) {
        return {};
    }
    fs::path library = userDataHome() / "vantrel" / "Library";
    std::error_code code;
    fs::create_directories(library, code);
    if (code) {
        // The folder is still where it should be; what is later looked up in
        // it simply is not found, which callers already handle.
        DiagnosticLog::write("cannot create " + library.string() + ": " + code.message());
    }
    return {NSURL::fileURLWithPath(library.string())};
}

bool NSFileManager::removeItemAtPath(const std::string& path, std::optional<NSError>* error) const {
    std::error_code code;
    auto status = fs::symlink_status(path, code);
    if (status.type() == fs::file_type::not_found) {
        return fail(path, std::make_error_code(std::errc::no_such_file_or_directory), error);
    }
    if (code) {
        return fail(path, code, error);
    }
    fs::remove_all(path, code);
    if (code) {
        return fail(path, code, error);
    }
    return true;
}

} // namespace vantrel::foundation
