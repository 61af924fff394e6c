/*
 * Splits a parsed absolute address into base, query and fragment so the query can be swapped and
 * the text put back together, and turns user-typed servers and path pieces into address text.
 * encodeServer hands what follows the host to encodePath, so both share one escaping rule.
 */
#include "platform/foundation/UriBuilder.h"

#include "platform/foundation/Error.h"
#include "platform/foundation/NSURL.h"

#include <glib.h>

#include <algorithm>
#include <memory>
#include <string_view>

namespace vantrel::foundation {
namespace {

struct CharDeleter {
    void operator()(char* text) const { g_free(text); }
};

// A host name after IDNA: letters, digits and the few marks a name may hold.
bool isAsciiHostName(const std::string& host) {
    // Rejects an empty name and any character outside these, such as a blank.
    constexpr std::string_view marks = "-._~";
    return !host.empty() && std::all_of(host.begin(), host.end(), [&](char c) {
        return g_ascii_isalnum(c) || marks.find(c) != std::string_view::npos;
    });
}

bool isPort(const std::string& port) {
    return std::all_of(port.begin(), port.end(), [](char c) { return g_ascii_isdigit(c); });
}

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
    // The fragment is cut first, since a '?' inside it belongs to the fragment, not the query.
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
    // An empty query drops its '?' too, so setQuery("") yields the address without one.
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
    // No reserved characters are allowed and UTF-8 is not kept, so each byte outside the
    // unreserved set becomes %XX; the GLib string is freed once copied out.
    std::unique_ptr<char, CharDeleter> escaped(g_uri_escape_string(text.c_str(), nullptr, FALSE));
    return escaped.get();
}

std::optional<std::string> UriBuilder::encodeServer(const std::string& text) {
    // The authority ends at the first '/', '?' or '#': "portal/tenant" gives authority "portal"
    // and rest "/tenant".
    const auto end = text.find_first_of("/?#");
    const std::string authority = text.substr(0, end);
    const std::string rest = end == std::string::npos ? std::string() : text.substr(end);

    std::string host;
    std::optional<std::string> port;
    if (authority.starts_with('[')) {
        // An IPv6 literal, as an address writes it.
        auto close = authority.find(']');
        // For "[::1]:8080" close is 4, "::1" must be an IP address, host keeps the brackets and
        // port becomes "8080".
        if (close == std::string::npos || !g_hostname_is_ip_address(authority.substr(1, close - 1).c_str())) {
            return std::nullopt;
        }
        host = authority.substr(0, close + 1);
        std::string after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') {
                return std::nullopt;
            }
            port = after.substr(1);
        }
    } else {
        // The last colon splits off the port: "portal:8080" gives name "portal" and port "8080";
        // without a colon the whole text is the name.
        auto colon = authority.rfind(':');
        std::string name = authority.substr(0, colon);
        if (colon != std::string::npos) {
            port = authority.substr(colon + 1);
        }
        std::unique_ptr<char, CharDeleter> ascii(g_hostname_to_ascii(name.c_str()));
        if (!ascii || !isAsciiHostName(ascii.get())) {
            return std::nullopt;
        }
        host = ascii.get();
    }
    if (port && !isPort(*port)) {
        return std::nullopt;
    }
    return host + (port ? ":" + *port : std::string()) + encodePath(rest);
}

std::string UriBuilder::encodePath(const std::string& text) {
    // Everything an address may hold but '%', which stays only where it starts an escape.
    constexpr std::string_view kept = "-._~:/?#[]@!$&'()*+,;=";
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A '%' is kept only with two hex digits after it: "a b%zz%41" becomes "a%20b%25zz%41".
        const bool escape =
            c == '%' && i + 2 < text.size() && g_ascii_isxdigit(text[i + 1]) && g_ascii_isxdigit(text[i + 2]);
        if (g_ascii_isalnum(c) || kept.find(c) != std::string_view::npos || escape) {
            encoded += c;
        } else {
            // Each byte is escaped alone, so a two-byte UTF-8 letter becomes two %XX groups.
            const auto byte = static_cast<unsigned char>(c);
            encoded += '%';
            encoded += digits[byte >> 4];
            encoded += digits[byte & 0xF];
        }
    }
    return encoded;
}

} // namespace vantrel::foundation
