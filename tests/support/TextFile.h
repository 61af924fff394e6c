#pragma once

#include <filesystem>
#include <string>

namespace vantrel::testing {

// Whole files as text, byte for byte, for tests that write what the code reads
// or read what it wrote.
class TextFile {
public:
    // The empty text when the file cannot be opened.
    static std::string read(const std::filesystem::path& file);
    // Creates the missing folders first.
    static void write(const std::filesystem::path& file, const std::string& text);
};

} // namespace vantrel::testing
