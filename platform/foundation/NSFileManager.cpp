/*
 * Answers the app's file-system questions with std::filesystem. It finds the user Library folder,
 * created on demand under the user data directory, and removes items, reporting failure as a
 * POSIX-domain NSError instead of throwing.
 */
#include "platform/foundation/NSFileManager.h"

#include "platform/foundation/DiagnosticLog.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/UserDirectories.h"

#include <filesystem>
#include <system_error>

namespace vantrel::foundation {
namespace {

namespace fs = std::filesystem;

// Always returns false so that callers can return it directly. The error is filled in only when
// the caller gave somewhere to put it.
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
    fs::path library = UserDirectories::data() / "Library";
    try {
        UserDirectories::createPrivate(library);
    } catch (const Error& error) {
        // The folder is still where it should be; what is later looked up in
        // it simply is not found, which callers already handle.
        DiagnosticLog::write(error.what());
    }
    return {NSURL::fileURLWithPath(library.string())};
}

bool NSFileManager::removeItemAtPath(const std::string& path, std::optional<NSError>* error) const {
    std::error_code code;
    // symlink_status does not follow links, so a link is checked and removed as itself. A missing
    // path also sets code, so the not-found test comes first and reports ENOENT.
    auto status = fs::symlink_status(path, code);
    if (status.type() == fs::file_type::not_found) {
        return fail(path, std::make_error_code(std::errc::no_such_file_or_directory), error);
    }
    if (code) {
        return fail(path, code, error);
    }
    // remove_all deletes a file, a link or a whole tree. Items removed before a failure stay
    // removed.
    fs::remove_all(path, code);
    if (code) {
        return fail(path, code, error);
    }
    return true;
}

} // namespace vantrel::foundation
