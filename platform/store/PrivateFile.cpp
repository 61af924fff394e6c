#include "platform/store/PrivateFile.h"

#include "platform/foundation/Error.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <cerrno>
#include <cstring>

namespace vantrel::store {

void PrivateFile::write(const std::filesystem::path& file, std::string_view contents) {
    auto folder = file.parent_path();
    if (g_mkdir_with_parents(folder.c_str(), 0700) != 0) {
        int cause = errno;
        foundation::raiseError("store", "cannot create the folder " + folder.string() + ": " +
                                            std::strerror(cause));
    }
    g_autoptr(GError) error = nullptr;
    // CONSISTENT: a temporary file in the same folder, synced, then renamed over the old one.
    if (!g_file_set_contents_full(file.c_str(), contents.data(), static_cast<gssize>(contents.size()),
                                  G_FILE_SET_CONTENTS_CONSISTENT, 0600, &error)) {
        foundation::raiseError("store", "cannot write " + file.string() + ": " + error->message);
    }
}

} // namespace vantrel::store
