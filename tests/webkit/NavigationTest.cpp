/*
 * Drives a web view against local servers and checks what the navigation delegate records: which
 * questions are asked, in what order, and with which navigation and error. It also checks what
 * user scripts left in a page and in its cross-origin frame. Most pages come from a PageServer
 * whose routes the fixture sets up. A refused load uses a port found free and then let go. A
 * failure after commit uses BreakingServer, which holds back a half-sent response until the test
 * releases it. Tests spin the run loop through awaitEvents or runUntil, then compare delegate_'s
 * events, navigations and errors.
 */
#include "tests/webkit/PageServer.h"
#include "tests/webkit/WebViewFixture.h"

#include "platform/foundation/Error.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDirectories.h"

#include <gmock/gmock.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace vantrel::webkit::test {
namespace {

using ::testing::ElementsAre;

// A port on which nothing listens: taken, then let go.
int closedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Binding with port 0 lets the kernel pick a free loopback port; getsockname then reads the
    // chosen port back into address.
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    // The socket is closed without ever listening, so nothing accepts on this port and a
    // connection to it is refused.
    close(fd);
    return ntohs(address.sin_port);
}

// Sends the first part of a page, then resets the connection once the test
// has seen it show (or the server goes): a load that fails after it
// committed. No deadline of its own: a loaded machine may take long to show
// the page, and a reset before that would fail the load before it committed.
class BreakingServer {
public:
    // Binds and listens before the thread starts, so url() is valid at once and a client that
    // connects early waits in the backlog of one.
    BreakingServer() : listener_(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        listen(listener_, 1);
        // The thread serves only one connection: it reads the request once, sends the head and
        // part of the body, then waits for release before resetting.
        thread_ = std::thread([this] {
            int connection = accept(listener_, nullptr, nullptr);
            // accept fails when the destructor shuts the listener down before any client came, and
            // the thread then just ends.
            if (connection < 0) {
                return;
            }
            char request[4096];
            (void)read(connection, request, sizeof request);
            // Content-Length promises 100000 bytes but only 17 + 20000 = 20017 follow, so the body
            // stays incomplete and the load cannot finish before the reset.
            std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 100000\r\n\r\n";
            std::string part = "<p>first part</p>" + std::string(20000, ' ');
            (void)write(connection, head.data(), head.size());
            (void)write(connection, part.data(), part.size());
            {
                std::unique_lock lock(mutex_);
                // The predicate also covers a release() that came before the wait began, so that
                // release is not lost.
                released_.wait(lock, [this] { return release_; });
            }
            // SO_LINGER on with a zero timeout makes close() abort the connection with a reset
            // instead of an orderly end, so the client sees a network failure rather than a short
            // page.
            linger reset{1, 0};
            setsockopt(connection, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
            close(connection);
        });
    }
    // release() comes first so a thread waiting on released_ goes on; shutdown then wakes a thread
    // still blocked in accept; only after both can join return.
    ~BreakingServer() {
        release();
        shutdown(listener_, SHUT_RDWR);
        thread_.join();
        close(listener_);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    // Resets the connection now.
    void release() {
        std::lock_guard lock(mutex_);
        release_ = true;
        released_.notify_all();
    }

private:
    int listener_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
    std::thread thread_;
};

// server_ is declared after the two flags its handlers read, so it is destroyed, and its thread
// stopped, before them.
class NavigationTest : public WebViewFixture {
protected:
    // Runs after the base has torn down the web view; a /slow handler still looping then sees
    // releaseSlowPage_ and answers at once instead of after its full five seconds.
    void TearDown() override {
        WebViewFixture::TearDown();
        releaseSlowPage_ = true;
    }

    std::atomic<bool> releaseSlowPage_{false};
    // Set when the /slow request reaches the server, which tells a test the load is under way but
    // has no response yet.
    std::atomic<bool> slowRequested_{false};
    PageServer server_{[this](httplib::Server& routes) {
        routes.Get("/ok", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<p>fine</p>", "text/html");
        });
        routes.Get("/remember", [](const httplib::Request&, httplib::Response& response) {
            response.set_header("Set-Cookie", "seen=yes; Path=/; Max-Age=3600");
            response.set_content("<p>noted</p>", "text/html");
        });
        routes.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("<p>no such page</p>", "text/html");
        });
        // Shows at once, but its picture never comes.
        routes.Get("/waiting", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<p>shown</p><img src='/slow'>", "text/html");
        });
        // Sleeps in 50 ms steps, at most 100 of them (5 s), stopping early once TearDown sets
        // releaseSlowPage_, then answers.
        routes.Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
            slowRequested_ = true;
            for (int i = 0; i < 100 && !releaseSlowPage_; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            response.set_content("late", "text/plain");
        });
        routes.Get("/with-frame", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content(
                "<!doctype html><html><head><script>"
                "window.seen = [typeof window.contextForAll, typeof window.contextForMain].join(',');"
                "window.addEventListener('message', function (event) { window.frameSaw = event.data; });"
                "</script></head><body><iframe src='" +
                    server_.url("/frame", "localhost") + "'></iframe></body></html>",
                "text/html");
        });
        // Joins with commas the types of both injected values and the token as this frame saw
        // them.
        routes.Get("/frame", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<!doctype html><script>"
                                 "parent.postMessage([typeof window.contextForAll, typeof window.contextForMain,"
                                 " window.contextForAll && window.contextForAll.token].join(','), '*');"
                                 "</script>",
                                 "text/html");
        });
    }};
};

// Both user scripts run at document start. As the expectations show, the one made with false
// reaches the cross-origin frame and the one made with true does not.
TEST_F(NavigationTest, UserScriptsRunBeforeThePageScriptsInTheFramesTheyAreFor) {
    auto configuration = std::make_shared<WKWebViewConfiguration>();
    configuration->userContentController()->addUserScript(std::make_shared<WKUserScript>(
        "window.contextForAll = {\"token\": \"t-42\"};", WKUserScriptInjectionTime::AtDocumentStart, false));
    configuration->userContentController()->addUserScript(
        std::make_shared<WKUserScript>("window.contextForMain = 1;", WKUserScriptInjectionTime::AtDocumentStart, true));
    makeWebView(configuration);

    load(server_.url("/with-frame"));
    ASSERT_TRUE(awaitEvents(2));
    ASSERT_THAT(delegate_->events, ElementsAre("start", "finish"));

    // 'object,number' shows that both values existed when the page's own head script ran, so the
    // user scripts ran first.
    EXPECT_EQ(text("window.seen"), "object,number");
    // The frame is of another origin: only the script for every frame reaches it.
    foundation::RunLoop::runUntil([&] { return text("window.frameSaw") != "undefined"; }, std::chrono::seconds(5));
    EXPECT_EQ(text("window.frameSaw"), "object,undefined,t-42");
}

// One navigation and the exact event list it must yield, each entry spelled as
// RecordingDelegate::record writes it, with the error code appended to failures.
struct OrderCase {
    const char* name;
    const char* path; // on the page server; empty for a port where nothing listens
    std::vector<std::string> events;
};

class NavigationOrderTest : public NavigationTest, public ::testing::WithParamInterface<OrderCase> {};

// Calls loadRequest directly rather than load(), to keep the navigation it returns and compare it
// with each navigation the delegate was given.
TEST_P(NavigationOrderTest, QuestionsArriveInOrderWithOneNavigation) {
    const OrderCase& c = GetParam();
    // An empty path (its first char is the terminator) selects a freshly freed port, so the
    // connection is refused.
    std::string url = *c.path ? server_.url(c.path) : "http://127.0.0.1:" + std::to_string(closedPort()) + "/";
    auto navigation =
        webView_->loadRequest(foundation::NSURLRequest::requestWithURL(foundation::NSURL::URLWithString(url)));
    ASSERT_TRUE(awaitEvents(c.events.size()));
    // Nothing further follows.
    foundation::RunLoop::runUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(delegate_->events, c.events);
    for (const auto& seen : delegate_->navigations) {
        EXPECT_EQ(seen, navigation);
    }
    // Of the cases below only 'refused' yields an error; its domain and description are checked.
    if (!delegate_->errors.empty()) {
        EXPECT_EQ(delegate_->errors[0]->domain(), foundation::NSURLErrorDomain);
        EXPECT_FALSE(delegate_->errors[0]->localizedDescription().empty());
    }
}

// Each instance is named after its case's name field.
INSTANTIATE_TEST_SUITE_P(Pages, NavigationOrderTest,
                         ::testing::Values(OrderCase{"page", "/ok", {"start", "finish"}},
                                           // An HTTP error is a page like any other.
                                           OrderCase{"notFound", "/missing", {"start", "finish"}},
                                           OrderCase{"refused", "", {"start", "failProvisional -1004"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Waiting for slowRequested_ ensures the request is out and still unanswered when stopLoading is
// called, so the failure comes before any commit and is provisional.
TEST_F(NavigationTest, StoppingALoadFailsItAsCancelled) {
    load(server_.url("/slow"));
    ASSERT_TRUE(foundation::RunLoop::runUntil([&] { return slowRequested_.load(); }, std::chrono::seconds(8)));
    webView_->stopLoading();
    ASSERT_TRUE(awaitEvents(2));
    EXPECT_THAT(delegate_->events, ElementsAre("start", "failProvisional -999"));
}

// The first part of the page becoming visible shows the navigation committed. Only then is the
// connection reset, so the failure must arrive through didFail, for the same navigation that
// started.
TEST_F(NavigationTest, AFailureAfterThePageShowedIsNotProvisional) {
    BreakingServer breaking;
    load(breaking.url());
    ASSERT_TRUE(foundation::RunLoop::runUntil(
        [&] { return text("document.body && document.body.textContent.trim()") == "first part"; },
        std::chrono::seconds(8)));
    breaking.release();
    ASSERT_TRUE(awaitEvents(2));
    // A further 200 ms lets any late extra event show up before the exact list is checked.
    foundation::RunLoop::runUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_THAT(delegate_->events, ElementsAre("start", "fail -1005"));
    EXPECT_EQ(delegate_->navigations[0], delegate_->navigations[1]);
}

// The partial delegate lacks didFailProvisional, so the refused load records only 'start'. Waiting
// for isLoading to drop keeps it apart from the second load, which adds 'start' and 'finish' for
// three events in all.
TEST_F(NavigationTest, OnlyTheQuestionsADelegateAnswersAreAsked) {
    delegate_ = RecordingDelegate::answeringSome();
    webView_->setNavigationDelegate(delegate_);

    load("http://127.0.0.1:" + std::to_string(closedPort()) + "/");
    ASSERT_TRUE(awaitEvents(1));
    ASSERT_TRUE(foundation::RunLoop::runUntil([&] { return !webView_->isLoading(); }, std::chrono::seconds(8)));
    load(server_.url("/ok"));
    ASSERT_TRUE(awaitEvents(3));
    EXPECT_THAT(delegate_->events, ElementsAre("start", "start", "finish"));
}

// The separate configuration only checks the defaults. The page loads in the fixture's view, built
// with a default configuration. Its Set-Cookie should create the cookie database under the user
// data folder within 5 s.
TEST_F(NavigationTest, TheDefaultStoreKeepsCookiesUnderTheAppsDataFolder) {
    auto configuration = std::make_shared<WKWebViewConfiguration>();
    EXPECT_EQ(configuration->websiteDataStore(), WKWebsiteDataStore::defaultDataStore());
    EXPECT_TRUE(configuration->websiteDataStore()->isPersistent());
    load(server_.url("/remember"));
    ASSERT_TRUE(awaitEvents(2));
    auto cookies = foundation::UserDirectories::data() / "webkit" / "cookies.sqlite";
    EXPECT_TRUE(
        foundation::RunLoop::runUntil([&] { return std::filesystem::exists(cookies); }, std::chrono::seconds(5)));
}

// setNavigationDelegate throws foundation::Error for an object of plain NSObject class, unlike the
// registered delegate classes.
TEST_F(NavigationTest, APlainObjectCannotBeTheDelegate) {
    EXPECT_THROW(webView_->setNavigationDelegate(std::make_shared<foundation::NSObject>()), foundation::Error);
}

} // namespace
} // namespace vantrel::webkit::test
