#include "tests/webkit/PageServer.h"
#include "tests/webkit/WebViewFixture.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"

#include <gmock/gmock.h>

#include <glib.h>

#include <atomic>
#include <chrono>
#include <string>

namespace vantrel::webkit::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class FaultTest : public WebViewFixture {
protected:
    // Whether the main loop still runs a timer while the page does what it does.
    bool loopRuns() {
        bool fired = false;
        guint source = g_timeout_add(
            50,
            +[](gpointer fired) {
                *static_cast<bool*>(fired) = true;
                return G_SOURCE_REMOVE;
            },
            &fired);
        bool ran = foundation::RunLoop::runUntil([&] { return fired; }, std::chrono::seconds(1));
        if (!ran) {
            g_source_remove(source);
        }
        return ran;
    }

    std::atomic<bool> hung_{false};
    PageServer server_{[this](httplib::Server& routes) {
        routes.Get("/hung", [this](const httplib::Request&, httplib::Response& response) {
            hung_ = true;
            response.set_content("", "text/plain");
        });
        routes.Get("/ok", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<p>fine</p>", "text/html");
        });
        // Loads, then its script never ends.
        routes.Get("/hang", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(
                "<p>busy</p><script>addEventListener('load', function () {"
                " setTimeout(function () { var told = new XMLHttpRequest(); told.open('GET', '/hung', false);"
                " told.send(); for (;;) {} }, 0); });</script>",
                "text/html");
        });
        routes.Get("/flood", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(
                "<script>for (var i = 0; i < 200000; i++) { console.log('line ' + i); console.error(i); }</script>"
                "<p>done</p>",
                "text/html");
        });
    }};
};

TEST_F(FaultTest, AHangingPageLeavesTheAppRunningAndTheNextLoadWorks) {
    load(server_.url("/hang"));
    ASSERT_TRUE(awaitEvents(2));
    ASSERT_TRUE(foundation::RunLoop::runUntil([&] { return hung_.load(); }, std::chrono::seconds(5)));
    Evaluation stuck;
    webView_->evaluateJavaScript("1",
                                 [&](std::optional<WKScriptValue> result, std::shared_ptr<foundation::NSError> error) {
                                     stuck = {true, result, error};
                                 });
    EXPECT_TRUE(loopRuns());
    EXPECT_FALSE(stuck.done);

    load(server_.url("/ok"));
    ASSERT_TRUE(awaitEvents(4));
    EXPECT_THAT(delegate_->events, ElementsAre("start", "finish", "start", "finish"));
    EXPECT_EQ(text("document.body.textContent"), "fine");
}

TEST_F(FaultTest, AScriptStillRunningWhenTheViewGoesAwayEndsWithAnError) {
    load(server_.url("/hang"));
    ASSERT_TRUE(awaitEvents(2));
    ASSERT_TRUE(foundation::RunLoop::runUntil([&] { return hung_.load(); }, std::chrono::seconds(5)));
    Evaluation stuck;
    webView_->evaluateJavaScript("1",
                                 [&](std::optional<WKScriptValue> result, std::shared_ptr<foundation::NSError> error) {
                                     stuck = {true, result, error};
                                 });
    webView_->dispose();
    ASSERT_TRUE(foundation::RunLoop::runUntil([&] { return stuck.done; }, std::chrono::seconds(5)));
    ASSERT_NE(stuck.error, nullptr);
    EXPECT_EQ(stuck.error->code(), WKErrorWebViewInvalidated);
}

TEST_F(FaultTest, ACrashedWebProcessIsLoggedAndTheNextLoadWorks) {
    load(server_.url("/ok"));
    ASSERT_TRUE(awaitEvents(2));
    ASSERT_GT(killWebProcesses(), 0);
    ASSERT_TRUE(foundation::RunLoop::runUntil([&] { return !log_.empty(); }, std::chrono::seconds(5)));
    EXPECT_THAT(log_[0], HasSubstr("crashed"));
    EXPECT_TRUE(loopRuns());

    load(server_.url("/ok"));
    ASSERT_TRUE(awaitEvents(4));
    EXPECT_THAT(delegate_->events, ElementsAre("start", "finish", "start", "finish"));
    EXPECT_EQ(text("document.body.textContent"), "fine");
}

TEST_F(FaultTest, AFloodOfConsoleMessagesChangesNothing) {
    load(server_.url("/flood"));
    ASSERT_TRUE(awaitEvents(2));
    EXPECT_THAT(delegate_->events, ElementsAre("start", "finish"));
    EXPECT_TRUE(loopRuns());
    EXPECT_EQ(text("document.body.textContent"), "done");
}

} // namespace
} // namespace vantrel::webkit::test
