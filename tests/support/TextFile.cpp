/*
 * Reads and writes whole files in binary mode, so no newline translation happens and the bytes
 * pass through as they are.
 */
#include "tests/support/TextFile.h"

#include <fstream>
#include <sstream>

namespace vantrel::testing {

std::string TextFile::read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void TextFile::write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    // write() creates the parent folders first, so a test can write a file before the code under
    // test has made its folder.
    std::ofstream(file, std::ios::binary) << text;
}

} // namespace vantrel::testing
