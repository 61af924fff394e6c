/*
 * Checks how NSURL::URLWithString takes texts apart, including the normalised absolute string, and
 * which texts it refuses by returning null. It also checks that file URLs built from a path escape
 * and then give back that path, that dispose is idempotent and makes a URL raise afterwards, and
 * NSURLRequest's defaults and its refusal of a null URL.
 */
#include "platform/foundation/Error.h"
#include "platform/foundation/NSObject.h"
#include "platform/foundation/NSURL.h"
#include "platform/foundation/NSURLRequest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

using namespace vantrel::foundation;

namespace {

// One accepted text with every part it should yield. port is empty when the text names none, and
// query is empty when the text has no question mark.
struct Accepted {
    std::string text;
    std::string absolute;
    std::string scheme;
    std::string host;
    std::optional<int> port;
    std::string path;
    std::optional<std::string> query;
};

} // namespace

TEST(NSURLTest, AcceptedTextsAreTakenApart) {
    const Accepted cases[] = {
        {"https://portal.example.com/dash/page.aspx?id=7", "https://portal.example.com/dash/page.aspx?id=7",
         "https", "portal.example.com", std::nullopt, "/dash/page.aspx", "id=7"},
        {"http://10.0.0.2:8080/", "http://10.0.0.2:8080/", "http", "10.0.0.2", 8080, "/", std::nullopt},
        {"http://[::1]:8443/x", "http://[::1]:8443/x", "http", "::1", 8443, "/x", std::nullopt},
        // Path escapes are decoded, query escapes are kept so "%26" stays data.
        {"https://h/p%20q?a=1%26b&c", "https://h/p%20q?a=1%26b&c", "https", "h", std::nullopt, "/p q",
         "a=1%26b&c"},
        {"HTTPS://Host.example/a/../b/./c", "https://Host.example/b/c", "https", "Host.example", std::nullopt,
         "/b/c", std::nullopt},
        {"https://h:/x", "https://h/x", "https", "h", std::nullopt, "/x", std::nullopt},
        {"http://h", "http://h", "http", "h", std::nullopt, "", std::nullopt},
        {"file:///tmp/a%20b", "file:///tmp/a%20b", "file", "", std::nullopt, "/tmp/a b", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // SCOPED_TRACE labels any failure below with the text being parsed.
        auto url = NSURL::URLWithString(c.text);
        ASSERT_TRUE(url);
        EXPECT_EQ(url->absoluteString(), c.absolute);
        EXPECT_EQ(url->scheme(), c.scheme);
        EXPECT_EQ(url->host(), c.host);
        EXPECT_EQ(url->port(), c.port);
        EXPECT_EQ(url->path(), c.path);
        EXPECT_EQ(url->query(), c.query);
        EXPECT_EQ(url->isFileURL(), c.scheme == "file");
    }
}

// Every text here must give a null URL rather than raise.
TEST(NSURLTest, RejectedTextsGiveNothing) {
    const char* cases[] = {
        "",
        "portal.example.com/page",       // no scheme
        "//portal.example.com/page",     // no scheme either
        "https://h:99999/",              // port out of range
        "https://h:8o/",                 // port not a number
        "https://exa mple.com/",         // space in the host
        "https://exa%20mple.com/",       // the same, escaped
        "https://ex<ample.com/",         // invalid character in the host
        "https://h/a b",                 // space in the path
        " https://h/",                   // surrounding space
        "https://h/?q=a b",              // space in the query
        "https://h/\xC3\xA4",            // non-ASCII
        "https://h/a%zz",                // broken escape
        "https://h/a%00b",               // escape of NUL
        "http://[zz]/",                  // not an IPv6 literal
        "http://[::1/",                  // unclosed literal
    };
    for (const char* text : cases) {
        EXPECT_EQ(NSURL::URLWithString(text), nullptr) << text;
    }
}

TEST(NSURLTest, FileURLsRoundTripTheirPath) {
    // The space becomes %20, the two UTF-8 bytes become %C3%A4, and '#' becomes %23 so that it is
    // not read as a fragment; path() gives back the raw bytes.
    auto url = NSURL::fileURLWithPath("/tmp/a b/\xC3\xA4#1");
    ASSERT_TRUE(url);
    EXPECT_TRUE(url->isFileURL());
    EXPECT_EQ(url->absoluteString(), "file:///tmp/a%20b/%C3%A4%231");
    EXPECT_EQ(url->path(), "/tmp/a b/\xC3\xA4#1");

    auto relative = NSURL::fileURLWithPath("some/file");
    // A relative path is resolved against the process's current directory.
    EXPECT_EQ(relative->path(), (std::filesystem::current_path() / "some/file").string());

    EXPECT_THROW(NSURL::fileURLWithPath(""), Error);
}

// A plain NSObject and a URL may both be disposed twice. After that, any question put to the URL
// raises an Error of category "disposed".
TEST(NSURLTest, DisposeReleasesTheURLOnce) {
    NSObject plain;
    EXPECT_FALSE(plain.isDisposed());
    plain.dispose();
    plain.dispose();
    EXPECT_TRUE(plain.isDisposed());

    auto url = NSURL::URLWithString("https://h/x");
    ASSERT_TRUE(url);
    url->dispose();
    url->dispose();
    EXPECT_TRUE(url->isDisposed());
    try {
        url->absoluteString();
        FAIL() << "a disposed URL answered";
    } catch (const Error& error) {
        EXPECT_EQ(error.category(), "disposed");
    }
}

// A request defaults to UseProtocolCachePolicy, whose raw value is 0, and to a 60-second timeout.
TEST(NSURLRequestTest, DefaultsAndNullURL) {
    auto url = NSURL::URLWithString("https://h/x");
    auto request = NSURLRequest::requestWithURL(url);
    EXPECT_EQ(request->URL(), url);
    EXPECT_EQ(request->cachePolicy(), NSURLRequestCachePolicy::UseProtocolCachePolicy);
    EXPECT_EQ(static_cast<int>(request->cachePolicy()), 0);
    EXPECT_DOUBLE_EQ(request->timeoutInterval(), 60.0);

    request->dispose();
    // Disposing the request drops its URL but leaves the URL itself undisposed.
    EXPECT_EQ(request->URL(), nullptr);
    EXPECT_FALSE(url->isDisposed());

    try {
        // A null URL raises an Error of category "argument" instead of returning a request.
        NSURLRequest::requestWithURL(nullptr);
        FAIL() << "a request without a URL was made";
    } catch (const Error& error) {
        EXPECT_EQ(error.category(), "argument");
    }
}
