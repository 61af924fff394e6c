#pragma once

#include <filesystem>
#include <optional>
#include <string>

typedef struct _GKeyFile GKeyFile;

namespace vantrel::store {

// One GKeyFile read from disk when constructed and written back whole by
// save(). Values are kept verbatim: GKeyFile escapes blanks, line breaks and
// backslashes, and comment or '=' characters inside a value are plain text.
// Failures raise foundation::Error (category "store") naming the file.
class KeyFile {
public:
    // A missing file reads as an empty one.
    explicit KeyFile(std::filesystem::path file);
    ~KeyFile();
    KeyFile(const KeyFile&) = delete;
    KeyFile& operator=(const KeyFile&) = delete;

    // Absent when the key is missing or holds the empty text.
    std::optional<std::string> get(const std::string& group, const std::string& key) const;
    void set(const std::string& group, const std::string& key, const std::string& value);
    // Returns whether the key was there.
    bool remove(const std::string& group, const std::string& key);

    // Atomic replace with mode 0600 (PrivateFile).
    void save() const;

private:
    std::filesystem::path file_;
    GKeyFile* keys_;
};

} // namespace vantrel::store
