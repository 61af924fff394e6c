/*
 * Tests the dashboard screen against the page fixture's local portal. Each test shows a
 * DashboardVM page as the window's root, then drives the web view by waiting on log lines and
 * script results. show puts a screen up and starts its load, awaitFinished counts
 * navigation-finished lines in the diagnostic log, and text evaluates an expression in the page
 * and waits on the main loop for its answer. The tests cover the context script in each frame, the
 * credential given for HTTP challenges, the offline and load-failure alerts, the activity
 * indicator, disposal during and after a load, the library item removed before each web view, and
 * a web process that ends.
 */
#include "app/AppClasses.h"
#include "app/AppConstants.h"
#include "app/screens/DashboardVC.h"
#include "core/Text.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSURLCredential.h"
#include "platform/foundation/NSURLProtectionSpace.h"
#include "platform/net/NetEnvironment.h"
#include "platform/uikit/UIKit.h"
#include "tests/app/PageFixture.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <webkit2/webkit2.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <variant>
#include <vector>

using namespace vantrel;
using namespace vantrel::uikit;
using foundation::NSURLSessionAuthChallengeDisposition;
using ui::DashboardVC;

namespace {

namespace constants = vantrel::ui::constants;
namespace fs = std::filesystem;

class DashboardTest : public vantrel::testing::PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        // The fixture's own set up runs first, and the app classes are registered before any
        // screen is made.
        ui::AppClasses::RegisterAll();
    }

    void TearDown() override {
        if (screen) {
            // A screen still held is disposed before the fixture's own teardown runs.
            screen->dispose();
        }
        PageFixture::TearDown();
    }

    // A dashboard of the page as the window's root, loading.
    void show(std::shared_ptr<core::DashboardVM> page) {
        screen = DashboardVC::Make(std::move(page));
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
    }

    // Returns true once at least loads finished lines are in the log. Counts add up across screens
    // in a test, so a second showing waits for 2.
    bool awaitFinished(int loads) {
        return settle([&] { return count(constants::NavigationFinishedLine) >= loads; });
    }

    // The page's value of a JavaScript expression, as text.
    std::string text(const std::string& expression) {
        // The outcome is held in a shared_ptr because the completion handler keeps its own copy,
        // and that copy can outlive this call if settle gives up first.
        struct Outcome {
            bool done = false;
            std::string text;
        };
        auto outcome = std::make_shared<Outcome>();
        // Wrapping the expression in String() makes every result a string, so null comes back as
        // "null". An error gives "error: " plus its description, and a result that is neither
        // leaves the text empty.
        screen->WebView()->evaluateJavaScript(
            "String(" + expression + ")",
            [outcome](std::optional<webkit::WKScriptValue> result, std::shared_ptr<foundation::NSError> error) {
                outcome->done = true;
                if (result && std::holds_alternative<std::string>(*result)) {
                    outcome->text = std::get<std::string>(*result);
                } else if (error) {
                    outcome->text = "error: " + error->localizedDescription();
                }
            });
        // settle's result is not checked, so on timeout the text is whatever the handler set, or
        // empty if it never ran.
        settle([&] { return outcome->done; });
        return outcome->text;
    }

    std::shared_ptr<DashboardVC> screen;
};

TEST_F(DashboardTest, EveryFrameReadsTheContextBeforeItsScriptsAndEveryLoadIsMarked) {
    // There are two showings, each with a new screen, so the checks also show that a second web
    // view gets the context again.
    for (int load = 1; load <= 2; ++load) {
        SCOPED_TRACE(load);
        // Each showing is a new screen with a new web view and a fresh script.
        if (screen) {
            screen->dispose();
        }
        show(page("Overview", "dashboards/overview"));
        ASSERT_TRUE(awaitFinished(load));
        // Each load brings two context reports, one for the top page and one for its frame, so the
        // count is 2 after the first load and 4 after the second.
        ASSERT_TRUE(settle([&] { return portal->contextReports().size() >= static_cast<std::size_t>(2 * load); }));
        // Each load marks the document element with data-vantrel-loaded set to ready. The mark is
        // polled rather than read once, since it may come after the finished line.
        ASSERT_TRUE(settle([&] { return text("document.documentElement.getAttribute('data-vantrel-loaded')") == "ready"; }));
        EXPECT_EQ(text("document.getElementById('page-for').textContent"), "For Ann Example");
    }
    const nlohmann::json expected = {{"token", "token-of-ann"}, {"userName", "ann"}, {"displayName", "Ann Example"},
                                     {"userId", 7},             {"culture", nullptr}};
    const auto reports = portal->contextReports();
    ASSERT_EQ(reports.size(), 4u);
    int frames = 0;
    for (const demo::ContextReport& report : reports) {
        SCOPED_TRACE(report.frame + " at " + report.host);
        // atStart says the frame read the context before its own scripts ran.
        EXPECT_TRUE(report.atStart);
        EXPECT_EQ(report.context, expected);
        EXPECT_EQ(report.path, "dashboards/overview");
        // The frame comes from another origin: the other loopback name.
        const bool frame = report.frame == "frame";
        frames += frame ? 1 : 0;
        EXPECT_EQ(report.host.rfind(frame ? "localhost:" : "127.0.0.1:", 0), 0u);
    }
    // Two of the four reports, one per load, came from the frame.
    EXPECT_EQ(frames, 2);
    // The keys and their order are the page's contract.
    EXPECT_EQ(text("JSON.stringify(window.vantrelPageContext)"),
              R"({"token":"token-of-ann","userName":"ann","displayName":"Ann Example","userId":7,"culture":null})");
}

TEST_F(DashboardTest, ASecuredPageOpensWithTheConfiguredCredential) {
    show(page("Cash flow", "dashboards/finance/cash-flow"));
    // The title element only shows when the portal accepted the credential the screen gave.
    ASSERT_TRUE(awaitFinished(1));
    EXPECT_EQ(text("document.getElementById('page-title').textContent"), "Cash flow");
}

TEST_F(DashboardTest, ARefusedCredentialEndsOnTheServersAnswerInsteadOfAskingForever) {
    // With this password the server refuses the credential, yet the load still finishes on
    // whatever the server sent back.
    setenv("VANTREL_PAGE_PASSWORD", "not the page secret", 1);
    show(page("Cash flow", "dashboards/finance/cash-flow"));
    ASSERT_TRUE(awaitFinished(1));
    // Some title or body text is there, from the server's answer, but the page's title element is
    // not.
    EXPECT_NE(text("document.title + document.body.textContent"), "");
    EXPECT_EQ(text("String(document.getElementById('page-title'))"), "null");
}

TEST_F(DashboardTest, OnlyThePagesHostGetsTheCredentialAndOnlyForAPassword) {
    show(page("Overview", "dashboards/overview"));
    ASSERT_TRUE(awaitFinished(1));
    struct Case {
        std::string host;
        const char* method;
        int previousFailures;
        bool credential;
    };
    const std::vector<Case> cases = {
        {"127.0.0.1", foundation::NSURLAuthenticationMethodHTTPBasic, 0, true},
        {"127.0.0.1", foundation::NSURLAuthenticationMethodHTTPDigest, 0, true},
        {"127.0.0.1", foundation::NSURLAuthenticationMethodNTLM, 0, true},
        {"127.0.0.1", foundation::NSURLAuthenticationMethodDefault, 0, true},
        // The server refused the credential once already: asking again would never end.
        {"127.0.0.1", foundation::NSURLAuthenticationMethodHTTPBasic, 1, false},
        {"localhost", foundation::NSURLAuthenticationMethodHTTPBasic, 0, false},
        {"127.0.0.2", foundation::NSURLAuthenticationMethodDefault, 0, false},
        {"127.0.0.1", foundation::NSURLAuthenticationMethodServerTrust, 0, false},
        {"127.0.0.1", foundation::NSURLAuthenticationMethodClientCertificate, 0, false},
        {"127.0.0.1", foundation::NSURLAuthenticationMethodHTMLForm, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host + " " + c.method + " after " + std::to_string(c.previousFailures));
        auto challenge = std::make_shared<foundation::NSURLAuthenticationChallenge>(
            std::make_shared<foundation::NSURLProtectionSpace>(c.host, portal->port(), "http", "realm", c.method),
            c.previousFailures);
        int calls = 0;
        NSURLSessionAuthChallengeDisposition disposition{};
        std::shared_ptr<foundation::NSURLCredential> credential;
        screen->webViewDidReceiveAuthenticationChallenge(
            screen->WebView(), challenge,
            [&](NSURLSessionAuthChallengeDisposition given, std::shared_ptr<foundation::NSURLCredential> with) {
                ++calls;
                disposition = given;
                credential = std::move(with);
            });
        // The handler is called exactly once per challenge, with either the credential or default
        // handling and no credential.
        EXPECT_EQ(calls, 1);
        if (c.credential) {
            EXPECT_EQ(disposition, NSURLSessionAuthChallengeDisposition::UseCredential);
            ASSERT_TRUE(credential);
            EXPECT_EQ(credential->user(), "viewer");
            EXPECT_EQ(credential->password(), "page secret");
            // With ForSession persistence the credential is kept only for the session, not stored
            // beyond it.
            EXPECT_EQ(credential->persistence(), foundation::NSURLCredentialPersistence::ForSession);
        } else {
            EXPECT_EQ(disposition, NSURLSessionAuthChallengeDisposition::PerformDefaultHandling);
            EXPECT_FALSE(credential);
        }
    }
    // Without a handler there is nobody to answer, and nothing fails.
    screen->webViewDidReceiveAuthenticationChallenge(
        screen->WebView(),
        std::make_shared<foundation::NSURLAuthenticationChallenge>(
            std::make_shared<foundation::NSURLProtectionSpace>("127.0.0.1", portal->port(), "http", "realm",
                                                               foundation::NSURLAuthenticationMethodHTTPBasic),
            0),
        nullptr);
}

TEST_F(DashboardTest, OfflineWarnsAndLoadsAnyway) {
    // Marks the network as offline for this test; the load goes ahead and the offline alert is
    // presented over it.
    net::NetEnvironment::replace({false});
    show(page("Overview", "dashboards/overview"));
    ASSERT_TRUE(awaitFinished(1));
    ASSERT_TRUE(settle([&] { return screen->presentedViewController() != nullptr; }));
    auto alert = std::dynamic_pointer_cast<UIAlertController>(screen->presentedViewController());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), constants::OfflineMessage);
    EXPECT_EQ(text("document.getElementById('page-title').textContent"), "Overview");
}

TEST_F(DashboardTest, AnAddressThatCannotBeLoadedShowsTheLoadFailureAlert) {
    // With a null URL the load never starts, so no started line is logged, only the alert.
    show(std::make_shared<core::DashboardVM>(nullptr, "Broken", "broken"));
    ASSERT_TRUE(settle([&] { return screen->presentedViewController() != nullptr; }));
    auto alert = std::dynamic_pointer_cast<UIAlertController>(screen->presentedViewController());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), constants::PageLoadFailedMessage);
    EXPECT_EQ(count(constants::NavigationStartedLine), 0);
}

TEST_F(DashboardTest, TheIndicatorSpinsCentredFromStartToFinishAndAFailureLeavesItSpinning) {
    show(page("Overview", "dashboards/overview"));
    ASSERT_TRUE(awaitFinished(1));
    UIActivityIndicatorView& indicator = *screen->ActivityIndicator();
    EXPECT_FALSE(indicator.isAnimating());
    EXPECT_EQ(indicator.superview(), screen->ContentView().get());
    const CGRect content = screen->ContentView()->frame();

    screen->webViewDidStartProvisionalNavigation(screen->WebView(), nullptr);
    EXPECT_TRUE(indicator.isAnimating());
    // The indicator is centred in the content view: at size 40, its origin is half the width minus
    // 20 and half the height minus 20.
    EXPECT_EQ(indicator.frame(), CGRect(content.size.width / 2 - 20, content.size.height / 2 - 20, 40, 40));
    const auto failure = std::make_shared<foundation::NSError>(
        foundation::NSURLErrorDomain, -1005,
        std::map<std::string, std::string>{{foundation::NSLocalizedDescriptionKey, "The network connection was lost."}});
    // A failed navigation logs its description but leaves the indicator spinning, and only
    // finishing stops it.
    screen->webViewDidFailNavigation(screen->WebView(), nullptr, failure);
    EXPECT_TRUE(indicator.isAnimating());
    EXPECT_EQ(lines.back(), failure->localizedDescription());
    screen->webViewDidFinishNavigation(screen->WebView(), nullptr);
    EXPECT_FALSE(indicator.isAnimating());

    // Another size takes effect at the next load.
    screen->SetIndicatorSize(60);
    screen->webViewDidStartProvisionalNavigation(screen->WebView(), nullptr);
    // At size 60 the origin moves back by 30 instead of 20.
    EXPECT_EQ(indicator.frame(), CGRect(content.size.width / 2 - 30, content.size.height / 2 - 30, 60, 60));
    screen->webViewDidFinishNavigation(screen->WebView(), nullptr);
}

TEST_F(DashboardTest, CallbacksAfterDisposalOnlyLog) {
    show(page("Overview", "dashboards/overview"));
    ASSERT_TRUE(awaitFinished(1));
    std::shared_ptr<webkit::WKWebView> webView = screen->WebView();
    // Disposal drops the web view and the indicator; the old web view is held here so callbacks
    // can still name it.
    screen->dispose();
    EXPECT_FALSE(screen->WebView());
    EXPECT_FALSE(screen->ActivityIndicator());
    const std::size_t before = lines.size();
    screen->webViewDidStartProvisionalNavigation(webView, nullptr);
    screen->webViewDidFinishNavigation(webView, nullptr);
    // After disposal the two callbacks add exactly their own log lines, in order.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<long>(before), lines.end()),
              (std::vector<std::string>{std::string(constants::NavigationStartedLine),
                                        std::string(constants::NavigationFinishedLine)}));
    // Resetting the pointer keeps TearDown from disposing the screen a second time.
    screen.reset();
}

TEST_F(DashboardTest, APageThatNeverFinishesCanBeClosedWhileItLoads) {
    httplib::Server slow;
    std::atomic<bool> release = false;
    // The handler holds the request until release is set, so the navigation starts but cannot
    // finish while the screen is up.
    slow.Get("/never", [&](const httplib::Request&, httplib::Response& response) {
        while (!release) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        response.set_content("late", "text/plain");
    });
    const int port = slow.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { slow.listen_after_bind(); });
    show(std::make_shared<core::DashboardVM>(
        foundation::NSURL::URLWithString("http://127.0.0.1:" + std::to_string(port) + "/never"), "Never", "never"));
    ASSERT_TRUE(settle([&] { return count(constants::NavigationStartedLine) >= 1; }));
    EXPECT_TRUE(screen->ActivityIndicator()->isAnimating());
    screen->dispose();
    release = true;
    // A predicate that is never true makes settle run the loop for the full 300 ms, time enough
    // for a released answer to arrive.
    settle([] { return false; }, std::chrono::milliseconds(300));
    // The answer released after disposal brought no finished line.
    EXPECT_EQ(count(constants::NavigationFinishedLine), 0);
    // Stopping the server ends listen_after_bind so the serving thread can be joined.
    slow.stop();
    serving.join();
}

TEST_F(DashboardTest, TheLibraryItemGoesBeforeEachWebView) {
    const auto libraries = foundation::NSFileManager::defaultManager().URLsForDirectory(
        foundation::NSSearchPathDirectory::LibraryDirectory, foundation::NSSearchPathDomainMask::UserDomainMask);
    ASSERT_FALSE(libraries.empty());
    // The item sits under the user's Library directory, with a neighbour beside it that must be
    // left alone.
    const fs::path item = fs::path(libraries.front()->path()) / std::string(constants::DashboardLibraryItem);
    const fs::path neighbour = fs::path(libraries.front()->path()) / "kept";
    fs::create_directories(item / "inner");
    std::ofstream(item / "inner" / "file") << "x";
    std::ofstream(neighbour) << "y";
    show(page("Overview", "dashboards/overview"));
    // Showing a screen removes the whole item with everything in it, while the neighbour stays.
    EXPECT_FALSE(fs::exists(item));
    EXPECT_TRUE(fs::exists(neighbour));
    // Missing, it is no failure.
    screen->dispose();
    // The first screen may or may not have finished its load, so the count is read rather than
    // assumed.
    const int finished = count(constants::NavigationFinishedLine);
    show(page("Overview", "dashboards/overview"));
    ASSERT_TRUE(awaitFinished(finished + 1));
}

TEST_F(DashboardTest, AWebProcessThatEndsLeavesTheScreenAndTheNextOneLoads) {
    show(page("Overview", "dashboards/overview"));
    ASSERT_TRUE(awaitFinished(1));
    // Ends this view's web process directly through WebKitGTK, as a crash would.
    webkit_web_view_terminate_web_process(WEBKIT_WEB_VIEW(screen->WebView()->widget()));
    ASSERT_TRUE(settle([&] {
        return std::any_of(lines.begin(), lines.end(),
                           [](const std::string& line) { return line.find("web process") != std::string::npos; });
    }));
    // The screen logs the ended process but stays undisposed, and a new screen after it loads
    // normally.
    EXPECT_FALSE(screen->IsDisposed());
    screen->dispose();
    show(page("Overview", "dashboards/overview"));
    ASSERT_TRUE(awaitFinished(2));
    EXPECT_EQ(text("document.getElementById('page-title').textContent"), "Overview");
}

} // namespace
