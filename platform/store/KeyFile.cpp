#include "platform/store/KeyFile.h"

#include "platform/foundation/Error.h"
#include "platform/store/PrivateFile.h"

#include <glib.h>

#include <algorithm>

namespace vantrel::store {
namespace {

// GKeyFile only warns and ignores a key it cannot write; a bad key is a
// programming error that should be seen.
bool isValidKey(const std::string& key) {
    if (key.empty() || key.front() == ' ' || key.back() == ' ' || key.front() == '#') {
        return false;
    }
    return std::none_of(key.begin(), key.end(), [](char c) {
        return c == '=' || c == '[' || c == ']' || static_cast<unsigned char>(c) < 0x20;
    });
}

} // namespace

KeyFile::KeyFile(std::filesystem::path file) : file_(std::move(file)), keys_(g_key_file_new()) {
    g_autoptr(GError) error = nullptr;
    g_autofree char* contents = nullptr;
    gsize length = 0;
    if (!g_file_get_contents(file_.c_str(), &contents, &length, &error)) {
        if (g_error_matches(error, G_FILE_ERROR, G_FILE_ERROR_NOENT)) {
            return;
        }
        g_key_file_free(keys_);
        foundation::raiseError("store", "cannot read " + file_.string() + ": " + error->message);
    }
    // A file that is there but is no key file gets a category of its own: the
    // caller may decide to start over from an empty file. A key file is UTF-8
    // text; GKeyFile would load any other byte and then refuse its value at
    // every read, so such a file counts as unparsable as a whole.
    std::string cause;
    if (!g_utf8_validate_len(contents, length, nullptr)) {
        cause = "it is not UTF-8 text";
    } else if (!g_key_file_load_from_data(keys_, contents, length, G_KEY_FILE_KEEP_COMMENTS, &error)) {
        cause = error->message;
    } else {
        return;
    }
    g_key_file_free(keys_);
    foundation::raiseError("store-format", "cannot parse " + file_.string() + ": " + cause);
}

KeyFile::~KeyFile() {
    g_key_file_free(keys_);
}

std::optional<std::string> KeyFile::get(const std::string& group, const std::string& key) const {
    g_autoptr(GError) error = nullptr;
    g_autofree char* value = g_key_file_get_string(keys_, group.c_str(), key.c_str(), &error);
    if (value) {
        return *value ? std::optional<std::string>(value) : std::nullopt;
    }
    if (g_error_matches(error, G_KEY_FILE_ERROR, G_KEY_FILE_ERROR_KEY_NOT_FOUND) ||
        g_error_matches(error, G_KEY_FILE_ERROR, G_KEY_FILE_ERROR_GROUP_NOT_FOUND)) {
        return std::nullopt;
    }
    foundation::raiseError("store", "cannot read \"" + key + "\" from " + file_.string() + ": " +
                                        error->message);
}

void KeyFile::set(const std::string& group, const std::string& key, const std::string& value) {
    if (!isValidKey(key)) {
        foundation::raiseError("store", "\"" + key + "\" cannot be a key of " + file_.string());
    }
    // A key file is UTF-8 text; anything else could be written but never read back.
    if (!g_utf8_validate_len(value.data(), value.size(), nullptr)) {
        foundation::raiseError("store", "the value for \"" + key + "\" is not UTF-8 text");
    }
    g_key_file_set_string(keys_, group.c_str(), key.c_str(), value.c_str());
}

bool KeyFile::remove(const std::string& group, const std::string& key) {
    return g_key_file_remove_key(keys_, group.c_str(), key.c_str(), nullptr);
}

void KeyFile::save() const {
    gsize length = 0;
    g_autofree char* data = g_key_file_to_data(keys_, &length, nullptr);
    PrivateFile::write(file_, std::string_view(data, length));
}

} // namespace vantrel::store
