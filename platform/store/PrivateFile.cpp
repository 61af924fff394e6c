#include "platform/store/PrivateFile.h"

#include "platform/foundation/Error.h"
#include "platform/foundation/UserDirectories.h"

#include <glib.h>

namespace vantrel::store {

void PrivateFile::write(const std::filesystem::path& file, std::string_view contents) {
    foundation::UserDirectories::createPrivate(file.parent_path());
    g_autoptr(GError) error = nullptr;
    // CONSISTENT: a temporary file in the same folder, synced, then renamed over the old one.
    if (!g_file_set_contents_full(file.c_str(), contents.data(), static_cast<gssize>(contents.size()),
                                  G_FILE_SET_CONTENTS_CONSISTENT, 0600, &error)) {
        foundation::raiseError("store", "cannot write " + file.string() + ": " + error->message);
    }
}

} // namespace vantrel::store
