#pragma once

#include <filesystem>
#include <string_view>

namespace vantrel::store {

// Files that only the user may read (settings, reports): written whole by
// atomic replace, so a reader sees the old or the new contents and never a
// part; mode 0600, missing folders created with mode 0700.
class PrivateFile {
public:
    // Raises foundation::Error (category "store") naming the file and the cause.
    static void write(const std::filesystem::path& file, std::string_view contents);
};

} // namespace vantrel::store
