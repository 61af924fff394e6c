#pragma once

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

private:
    std::string base_;  // the address without its query and fragment
    std::string fragment_;
    std::string query_;
};

} // namespace vantrel::foundation
