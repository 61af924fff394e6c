#include "platform/foundation/UriBuilder.h"

#include "platform/foundation/Error.h"
#include "platform/foundation/NSURL.h"

#include <glib.h>

#include <memory>

namespace vantrel::foundation {
namespace {

struct CharDeleter {
    void operator()(char* text) const { g_free(text); }
};

} // namespace

UriBuilder::UriBuilder(const std::string& address) {
    // The same strict parser as every other address of the app.
    auto url = NSURL::URLWithString(address);
    if (!url) {
        // The address may carry secrets in its query, so it is not repeated.
        raiseError("uri", "the address cannot be parsed as an absolute address");
    }
    std::string text = url->absoluteString();
    // In a parsed address the first '?' starts the query and the first '#' the fragment.
    auto hash = text.find('#');
    if (hash != std::string::npos) {
        fragment_ = text.substr(hash + 1);
        text.resize(hash);
    }
    auto question = text.find('?');
    if (question != std::string::npos) {
        query_ = text.substr(question + 1);
        text.resize(question);
    }
    base_ = std::move(text);
}

std::string UriBuilder::toString() const {
    std::string text = base_;
    if (!query_.empty()) {
        text += '?';
        text += query_;
    }
    if (!fragment_.empty()) {
        text += '#';
        text += fragment_;
    }
    return text;
}

std::string UriBuilder::escapeComponent(const std::string& text) {
    std::unique_ptr<char, CharDeleter> escaped(g_uri_escape_string(text.c_str(), nullptr, FALSE));
    return escaped.get();
}

} // namespace vantrel::foundation
