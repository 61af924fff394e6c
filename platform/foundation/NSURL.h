#pragma once

#include "platform/foundation/NSObject.h"

#include <memory>
#include <optional>
#include <string>

typedef struct _GUri GUri;

namespace vantrel::foundation {

// An absolute URL, parsed once by GLib and then read through accessors.
//
// The parser is strict: the text must be plain RFC 3986 (ASCII, no spaces,
// characters outside the URI set percent-encoded), must have a scheme, a port
// in range, a host made of letters, digits, '-', '.', '_', '~' or an IPv6
// literal, and percent escapes that decode to something other than NUL.
// Anything else is rejected as a whole rather than repaired, so a composed
// address with a stray space fails visibly instead of loading something else.
//
// Accessors raise Error (category "disposed") once the object is disposed.
class NSURL : public NSObject {
public:
    // nullptr when the text is rejected.
    static std::shared_ptr<NSURL> URLWithString(const std::string& text);
    // A file: URL for a file-system path; a relative path is taken from the
    // current directory. The file system is not consulted otherwise.
    static std::shared_ptr<NSURL> fileURLWithPath(const std::string& path);

    // The URL in its normalised form: lower-case scheme, dot segments removed,
    // an empty port dropped; percent escapes stay as they were given.
    std::string absoluteString() const;
    std::string scheme() const;
    // Empty when the URL has no host.
    std::string host() const;
    std::optional<int> port() const;
    // Percent escapes decoded, so a file URL gives back its file-system path.
    std::string path() const;
    // As given, escapes kept: decoding would merge "%26" with a separator.
    std::optional<std::string> query() const;
    bool isFileURL() const;

    void dispose() override;

private:
    struct Release {
        void operator()(GUri* uri) const;
    };

    explicit NSURL(GUri* uri) : uri_(uri) {}
    GUri* uri() const;

    std::unique_ptr<GUri, Release> uri_;
};

} // namespace vantrel::foundation
