/*
 * Wraps a GLib GUri in an NSURL that owns it through a unique_ptr whose deleter drops the GUri
 * reference. Parsing checks the raw text against the URI character set, lets GLib parse it with
 * escapes kept, then rejects hosts with other characters and paths whose escapes do not decode. A
 * rejected text yields nullptr. fileURLWithPath turns a path into text with GLib and sends it
 * through the same strict parser. Every accessor reads through uri(), which raises once dispose()
 * has reset the pointer.
 */
#include "platform/foundation/NSURL.h"

#include "platform/foundation/Error.h"

#include <glib.h>

#include <filesystem>
#include <string_view>

namespace vantrel::foundation {
namespace {

bool isUriCharacter(char c) {
    constexpr std::string_view punctuation = "-._~:/?#[]@!$&'()*+,;=%";
    return g_ascii_isalnum(c) || (c != '\0' && punctuation.find(c) != std::string_view::npos);
}

// GLib hands back the host decoded and without brackets; a ':' can only be
// there when it was an IPv6 literal, which GLib has already checked.
bool isHostCharacter(char c) {
    constexpr std::string_view punctuation = "-._~:";
    return g_ascii_isalnum(c) || (c != '\0' && punctuation.find(c) != std::string_view::npos);
}

std::optional<std::string> decodedPath(GUri* uri) {
    char* decoded = g_uri_unescape_string(g_uri_get_path(uri), nullptr);
    if (!decoded) {
        return std::nullopt;
    }
    std::string path = decoded;
    g_free(decoded);
    return path;
}

} // namespace

void NSURL::Release::operator()(GUri* uri) const {
    g_uri_unref(uri);
}

std::shared_ptr<NSURL> NSURL::URLWithString(const std::string& text) {
    for (char c : text) {
        if (!isUriCharacter(c)) {
            return nullptr;
        }
    }
    // ENCODED keeps every escape as written: the query stays as given and the
    // printed form does not re-escape a decoded path differently.
    GUri* parsed = g_uri_parse(text.c_str(), G_URI_FLAGS_ENCODED, nullptr);
    if (!parsed) {
        return nullptr;
    }
    // The GUri is owned from here on, so each early return below releases it through the deleter.
    std::shared_ptr<NSURL> url(new NSURL(parsed));
    const char* host = g_uri_get_host(parsed);
    // A URL without a host, such as a file URL, passes this loop as an empty string.
    for (const char* c = host ? host : ""; *c; ++c) {
        if (!isHostCharacter(*c)) {
            return nullptr;
        }
    }
    // Checking the decoding now lets path() dereference the result without a test.
    if (!decodedPath(parsed)) {
        return nullptr;
    }
    return url;
}

std::shared_ptr<NSURL> NSURL::fileURLWithPath(const std::string& path) {
    if (path.empty()) {
        raiseError("argument", "a file URL needs a path");
    }
    std::string absolute = std::filesystem::absolute(path).string();
    GError* error = nullptr;
    char* text = g_filename_to_uri(absolute.c_str(), nullptr, &error);
    if (!text) {
        // The message is copied out before the GError that holds it is freed.
        std::string message = error->message;
        g_error_free(error);
        raiseError("argument", "no file URL for " + absolute + ": " + message);
    }
    // The text GLib built still goes through the same checks as any other text.
    auto url = URLWithString(text);
    g_free(text);
    if (!url) {
        raiseError("argument", "no file URL for " + absolute);
    }
    return url;
}

GUri* NSURL::uri() const {
    if (!uri_) {
        raiseError("disposed", "the URL has been disposed");
    }
    return uri_.get();
}

std::string NSURL::absoluteString() const {
    char* text = g_uri_to_string(uri());
    std::string result = text;
    g_free(text);
    return result;
}

std::string NSURL::scheme() const {
    return g_uri_get_scheme(uri());
}

std::string NSURL::host() const {
    const char* host = g_uri_get_host(uri());
    return host ? host : "";
}

std::optional<int> NSURL::port() const {
    int port = g_uri_get_port(uri());
    // GLib gives a negative port when the URL names none, which becomes nullopt.
    return port < 0 ? std::nullopt : std::optional<int>(port);
}

std::string NSURL::path() const {
    // Checked when parsed, so decoding cannot fail here.
    return *decodedPath(uri());
}

std::optional<std::string> NSURL::query() const {
    const char* query = g_uri_get_query(uri());
    return query ? std::optional<std::string>(query) : std::nullopt;
}

bool NSURL::isFileURL() const {
    return scheme() == "file";
}

void NSURL::dispose() {
    // The GUri goes first, so accessors raise from here on; then the base marks the object and
    // calls the hook.
    uri_.reset();
    NSObject::dispose();
}

} // namespace vantrel::foundation
