#include "tests/net/TestServer.h"
#include "tests/webkit/PageServer.h"
#include "tests/webkit/WebViewFixture.h"

#include "platform/foundation/Error.h"
#include "platform/foundation/NSURLCredential.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UnhandledErrors.h"

#include <gmock/gmock.h>

#include <chrono>

namespace vantrel::webkit::test {
namespace {

using foundation::NSURLAuthenticationChallenge;
using foundation::NSURLCredential;
using foundation::NSURLCredentialPersistence;
using foundation::NSURLSessionAuthChallengeDisposition;
using ::testing::Contains;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::EndsWith;

// "reader:s3cret" in Basic form.
constexpr const char* ReaderAuthorization = "Basic cmVhZGVyOnMzY3JldA==";

class AuthenticationTest : public WebViewFixture {
protected:
    // Answers for one host with the reader's credential, as the app does for
    // its pages; every other challenge gets the default handling.
    void answerFor(const std::string& host) {
        delegate_->answer = [host](const NSURLAuthenticationChallenge& challenge,
                                   const WKAuthenticationChallengeCompletionHandler& completionHandler) {
            if (challenge.protectionSpace()->host() == host && challenge.protectionSpace()->takesUserAndPassword()) {
                completionHandler(
                    NSURLSessionAuthChallengeDisposition::UseCredential,
                    NSURLCredential::credentialWithUser("reader", "s3cret", NSURLCredentialPersistence::ForSession));
            } else {
                completionHandler(NSURLSessionAuthChallengeDisposition::PerformDefaultHandling, nullptr);
            }
        };
    }

    PageServer server_{[this](httplib::Server& routes) {
        routes.Get("/secret", [this](const httplib::Request& request, httplib::Response& response) {
            server_.recordAuthorization(request);
            if (request.get_header_value("Authorization") == ReaderAuthorization) {
                response.set_content("<p>welcome</p>", "text/html");
            } else {
                response.status = 401;
                response.set_header("WWW-Authenticate", "Basic realm=\"portal\"");
                response.set_content("<p>denied</p>", "text/html");
            }
        });
        routes.Get("/digest", [](const httplib::Request&, httplib::Response& response) {
            response.status = 401;
            response.set_header("WWW-Authenticate", "Digest realm=\"vault\", nonce=\"5eed\", qop=\"auth\"");
            response.set_content("<p>denied</p>", "text/html");
        });
        routes.Get("/with-foreign-frame", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content("<p>page</p><iframe src='" + server_.url("/secret", "localhost") + "'></iframe>",
                                 "text/html");
        });
    }};
};

TEST_F(AuthenticationTest, ACredentialAnswersTheChallengeOfItsProtectionSpace) {
    answerFor("127.0.0.1");
    load(server_.url("/secret"));
    ASSERT_TRUE(awaitEvents(3));
    EXPECT_THAT(delegate_->events, ElementsAre("start", "challenge", "finish"));
    EXPECT_EQ(text("document.body.textContent"), "welcome");

    const auto& space = *delegate_->challenges.at(0)->protectionSpace();
    EXPECT_EQ(space.host(), "127.0.0.1");
    EXPECT_EQ(space.port(), server_.port());
    EXPECT_EQ(space.protocol(), "http");
    EXPECT_EQ(space.realm(), "portal");
    EXPECT_EQ(space.authenticationMethod(), foundation::NSURLAuthenticationMethodHTTPBasic);
    EXPECT_EQ(delegate_->challenges[0]->previousFailureCount(), 0);
    EXPECT_THAT(server_.authorizations(),
                ElementsAre("127.0.0.1 /secret: -", std::string("127.0.0.1 /secret: ") + ReaderAuthorization));
}

TEST_F(AuthenticationTest, DefaultHandlingShowsTheServersRefusalWithoutADialog) {
    load(server_.url("/digest"));
    ASSERT_TRUE(awaitEvents(3));
    EXPECT_THAT(delegate_->events, ElementsAre("start", "challenge", "finish"));
    EXPECT_EQ(delegate_->challenges[0]->protectionSpace()->authenticationMethod(),
              foundation::NSURLAuthenticationMethodHTTPDigest);
    EXPECT_EQ(delegate_->challenges[0]->protectionSpace()->realm(), "vault");
    EXPECT_EQ(text("document.body.textContent"), "denied");
}

TEST_F(AuthenticationTest, ADelegateThatDoesNotAnswerChallengesGetsTheDefaultHandling) {
    delegate_ = RecordingDelegate::answeringSome();
    webView_->setNavigationDelegate(delegate_);
    load(server_.url("/secret"));
    ASSERT_TRUE(awaitEvents(2));
    EXPECT_THAT(delegate_->events, ElementsAre("start", "finish"));
    EXPECT_EQ(text("document.body.textContent"), "denied");
}

TEST_F(AuthenticationTest, ASessionCredentialNeverReachesAnotherHost) {
    answerFor("127.0.0.1");
    load(server_.url("/secret"));
    ASSERT_TRUE(awaitEvents(3));

    // The same server under another name, in a frame of the page.
    load(server_.url("/with-foreign-frame"));
    ASSERT_TRUE(awaitEvents(6));
    EXPECT_THAT(std::vector(delegate_->events.begin() + 3, delegate_->events.end()),
                ElementsAre("start", "challenge", "finish"));
    EXPECT_EQ(delegate_->challenges.at(1)->protectionSpace()->host(), "localhost");
    std::vector<std::string> foreign;
    for (const auto& line : server_.authorizations()) {
        if (line.starts_with("localhost")) {
            foreign.push_back(line);
        }
    }
    EXPECT_THAT(foreign, Contains("localhost /secret: -"));
    EXPECT_THAT(foreign, Each(EndsWith(": -")));
}

TEST_F(AuthenticationTest, OnlyTheFirstAnswerCounts) {
    delegate_->answer = [](const NSURLAuthenticationChallenge&,
                           const WKAuthenticationChallengeCompletionHandler& completionHandler) {
        completionHandler(NSURLSessionAuthChallengeDisposition::PerformDefaultHandling, nullptr);
        completionHandler(NSURLSessionAuthChallengeDisposition::UseCredential,
                          NSURLCredential::credentialWithUser("reader", "s3cret", NSURLCredentialPersistence::None));
    };
    load(server_.url("/secret"));
    ASSERT_TRUE(awaitEvents(3));
    EXPECT_EQ(text("document.body.textContent"), "denied");
    EXPECT_THAT(server_.authorizations(), Each(EndsWith(": -")));
}

TEST_F(AuthenticationTest, AnAnswerThatFailsOnTheWayGetsTheDefaultHandling) {
    std::vector<std::string> unhandled;
    int token = foundation::UnhandledErrors::subscribe(
        [&](const foundation::Error& error) { unhandled.push_back(error.message().value_or("")); });
    delegate_->answer = [](const NSURLAuthenticationChallenge&, const WKAuthenticationChallengeCompletionHandler&) {
        foundation::raiseError("test", "no answer today");
    };
    load(server_.url("/secret"));
    ASSERT_TRUE(awaitEvents(3));
    foundation::UnhandledErrors::unsubscribe(token);
    EXPECT_THAT(delegate_->events, ElementsAre("start", "challenge", "finish"));
    EXPECT_EQ(text("document.body.textContent"), "denied");
    EXPECT_THAT(unhandled, ElementsAre("no answer today"));
}

TEST_F(AuthenticationTest, AChallengeLeftUnansweredEndsWithTheWebView) {
    WKAuthenticationChallengeCompletionHandler kept;
    delegate_->answer = [&kept](const NSURLAuthenticationChallenge&,
                                const WKAuthenticationChallengeCompletionHandler& completionHandler) {
        kept = completionHandler;
    };
    load(server_.url("/secret"));
    ASSERT_TRUE(awaitEvents(2));
    webView_->dispose();
    webView_.reset();
    // Too late to answer: nothing is sent and nothing breaks.
    kept(NSURLSessionAuthChallengeDisposition::UseCredential,
         NSURLCredential::credentialWithUser("reader", "s3cret", NSURLCredentialPersistence::None));
    foundation::RunLoop::runUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_THAT(delegate_->events, ElementsAre("start", "challenge"));
    EXPECT_THAT(server_.authorizations(), Each(EndsWith(": -")));
}

TEST_F(AuthenticationTest, ACertificateNobodyTrustsFailsTheLoadWhateverTheDelegateAnswers) {
    net::test::TestServer tls(net::test::TestServer::Security::SelfSignedTls);
    delegate_->answer = [](const NSURLAuthenticationChallenge&,
                           const WKAuthenticationChallengeCompletionHandler& completionHandler) {
        completionHandler(NSURLSessionAuthChallengeDisposition::UseCredential,
                          NSURLCredential::credentialWithUser("reader", "s3cret", NSURLCredentialPersistence::None));
    };
    load(tls.url("/echo"));
    ASSERT_TRUE(awaitEvents(2));
    foundation::RunLoop::runUntil([] { return false; }, std::chrono::milliseconds(200));
    ASSERT_THAT(delegate_->events, ElementsAre("start", "failProvisional -1202"));
    EXPECT_TRUE(tls.requests().empty());
}

} // namespace
} // namespace vantrel::webkit::test
