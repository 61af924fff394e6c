#pragma once

#include <optional>
#include <string>

namespace vantrel::foundation {

// Parses an absolute address and lets its query be replaced; the text form is
// the address with "?query" when the query is not empty. An address that does
// not parse as absolute raises Error (category "uri").
class UriBuilder {
public:
    explicit UriBuilder(const std::string& address);

    void setQuery(std::string query) { query_ = std::move(query); }
    const std::string& query() const { return query_; }

    std::string toString() const;

    // Percent-encodes everything but the unreserved characters, so a key or a
    // value arrives whole whatever it holds (&, =, #, +, %, spaces, non-ASCII).
    static std::string escapeComponent(const std::string& text);

    // A server as a user types it ("bücher.example", "portal:8080",
    // "[::1]:8080", "portal/tenant") as address text: the host through IDNA,
    // anything after the host encoded as a path. Absent when the text names
    // no host (blanks, an empty name, a port that is not a number).
    static std::optional<std::string> encodeServer(const std::string& text);

    // A piece of a path as address text: what no address may hold (blanks,
    // non-ASCII letters, quotes, a '%' that starts no escape) is
    // percent-encoded; everything else, separators included, stays as given.
    static std::string encodePath(const std::string& text);

private:
    std::string base_;  // the address without its query and fragment
    std::string fragment_;
    std::string query_;
};

} // namespace vantrel::foundation
