/*
 * Checks that a user script limited to the page's origin runs only in documents of that origin.
 * This covers frames of the page, documents the page navigates to at top level, and a document
 * reached again through a redirect back. Two PageServers share one route set, and every document
 * reports window.probe to home_'s /seen. Sightings keeps the last value per document name so a
 * test can await it. Rounds clear it first, so an old report cannot satisfy a new wait.
 */
#include "tests/webkit/PageServer.h"
#include "tests/webkit/WebViewFixture.h"

#include "platform/foundation/NSURL.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/URLOrigin.h"
#include "platform/webkit/WKUserContentController.h"
#include "platform/webkit/WKUserScript.h"
#include "platform/webkit/WKWebViewConfiguration.h"

#include <gmock/gmock.h>

#include <chrono>
#include <map>
#include <mutex>

namespace vantrel::webkit::test {
namespace {

// What each document saw of the script's value, by the document's name.
class Sightings {
public:
    // n names the document and v is String(window.probe) as that document saw it; a later report
    // with the same name replaces the earlier one.
    void record(const httplib::Request& request) {
        std::lock_guard lock(mutex_);
        seen_[request.get_param_value("n")] = request.get_param_value("v");
    }
    void forget() {
        std::lock_guard lock(mutex_);
        seen_.clear();
    }
    // nullopt means no report has come for that name yet.
    std::optional<std::string> of(const std::string& name) const {
        std::lock_guard lock(mutex_);
        auto found = seen_.find(name);
        return found == seen_.end() ? std::nullopt : std::optional<std::string>(found->second);
    }

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string> seen_;
};

// An address as one query value of another.
std::string queryValue(const std::string& address) {
    // Percent-encodes only the five characters that would split or end a query value, e.g. ':'
    // (0x3A) becomes '%3A' and '/' (0x2F) '%2F'; every other byte passes unchanged.
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string encoded;
    for (unsigned char c : address) {
        if (std::string_view(":/?=&").find(static_cast<char>(c)) == std::string_view::npos) {
            encoded += static_cast<char>(c);
        } else {
            encoded += {'%', digits[c >> 4], digits[c & 0x0f]};
        }
    }
    return encoded;
}

// Pages of two servers, so of three origins: 127.0.0.1 and localhost on the
// home server's port, and 127.0.0.1 on another port. Every document tells the
// home server, in its first script, what it found of the value.
class UserScriptTest : public WebViewFixture {
protected:
    static constexpr const char* Secret = "token-7f3a";

    // The script is limited to the origin of home_'s /page. Pages on 'localhost' with the same
    // port, or on other_'s port, fall outside it. makeWebView replaces the fixture's default view
    // with one built from this configuration.
    void SetUp() override {
        WebViewFixture::SetUp();
        auto page = foundation::NSURL::URLWithString(home_.url("/page"));
        auto configuration = std::make_shared<WKWebViewConfiguration>();
        configuration->userContentController()->addUserScript(std::make_shared<WKUserScript>(
            std::string("window.probe = \"") + Secret + "\";", WKUserScriptInjectionTime::AtDocumentStart, false,
            *foundation::URLOrigin::of(*page)));
        makeWebView(configuration);
    }

    void routes(httplib::Server& server) {
        // Builds each document's first script: an image request to home_'s /seen carrying the name
        // and the encoded probe value, so pages served by other_ report to home_ too.
        const auto report = [this](const std::string& name) {
            return "<script>new Image().src = '" + home_.url("/seen") + "?n=" + name +
                   "&v=' + encodeURIComponent(String(window.probe));</script>";
        };
        server.Get("/seen", [this](const httplib::Request& request, httplib::Response& response) {
            sightings_.record(request);
            // 204 gives the image no body; only the query matters.
            response.status = 204;
        });
        // The page reports itself and holds three frames: the same origin, the same port under
        // 'localhost', and the other server; its link leads to the other server.
        server.Get("/page", [this, report](const httplib::Request&, httplib::Response& response) {
            response.set_content(report("page") + "<iframe src='/doc?n=own'></iframe>" +
                                     "<iframe src='" + home_.url("/doc?n=otherhost", "localhost") + "'></iframe>" +
                                     "<iframe src='" + other_.url("/doc?n=otherport") + "'></iframe>" +
                                     "<a id='link' href='" + other_.url("/doc?n=link") + "'>on</a>",
                                 "text/html");
        });
        server.Get("/doc", [report](const httplib::Request& request, httplib::Response& response) {
            response.set_content(report(request.get_param_value("n")), "text/html");
        });
        // A zero-second meta refresh to the 'to' parameter, a navigation the document itself
        // starts.
        server.Get("/refresh", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content("<meta http-equiv='refresh' content='0; url=" + request.get_param_value("to") + "'>",
                                 "text/html");
        });
        server.Get("/moved", [](const httplib::Request& request, httplib::Response& response) {
            // A 302 to 'to', so the browser is redirected within the same load.
            response.set_redirect(request.get_param_value("to"), 302);
        });
    }

    // Waits up to 8 s for the named report and returns nullopt if it never came, which makes the
    // comparison fail.
    std::optional<std::string> await(const std::string& name) {
        foundation::RunLoop::runUntil([&] { return sightings_.of(name).has_value(); }, std::chrono::seconds(8));
        return sightings_.of(name);
    }

    // Declared before both servers, so it outlives their handler threads.
    Sightings sightings_;
    PageServer home_{[this](httplib::Server& server) { routes(server); }};
    PageServer other_{[this](httplib::Server& server) { routes(server); }};
};

TEST_F(UserScriptTest, OnlyDocumentsOfThePagesOriginGetTheScriptInAnyFrame) {
    load(home_.url("/page"));
    EXPECT_EQ(await("page"), Secret);
    EXPECT_EQ(await("own"), Secret);
    EXPECT_EQ(await("otherhost"), "undefined");
    EXPECT_EQ(await("otherport"), "undefined");
}

TEST_F(UserScriptTest, NoDocumentReachedAtTopLevelFromThePageGetsIt) {
    struct Case {
        std::string name;
        std::function<void()> leave;
    };
    const std::string otherPort = other_.url("/doc?n=");
    const std::string otherHost = home_.url("/doc?n=", "localhost");
    const std::vector<Case> cases = {
        {"link", [&] { evaluate("document.getElementById('link').click()"); }},
        {"assigned", [&] { evaluate("location.href = '" + otherHost + "assigned'"); }},
        {"refreshed", [&] { load(home_.url("/refresh?to=" + queryValue(otherPort + "refreshed"))); }},
        {"redirected", [&] { load(home_.url("/moved?to=" + queryValue(otherHost + "redirected"))); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round starts from a fresh /page that must itself have seen the value, so an
        // 'undefined' afterwards comes from leaving the page, not from a page that missed the
        // script.
        sightings_.forget();
        load(home_.url("/page"));
        ASSERT_EQ(await("page"), Secret);
        c.leave();
        EXPECT_EQ(await(c.name), "undefined");
    }
    // Led back to the page's origin, a document gets it again.
    load(other_.url("/moved?to=" + queryValue(home_.url("/doc?n=back"))));
    EXPECT_EQ(await("back"), Secret);
}

} // namespace
} // namespace vantrel::webkit::test
