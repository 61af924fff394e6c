#pragma once

#include "tests/display/DisplayFixture.h"

#include "platform/foundation/DiagnosticLog.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/NSURLAuthenticationChallenge.h"
#include "platform/webkit/WKNavigationDelegate.h"
#include "platform/webkit/WKWebView.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantrel::webkit::test {

// A navigation delegate that writes down what it is asked: "start",
// "finish", "fail <code>", "failProvisional <code>", "challenge".
// Registered twice: as a delegate that answers every question, and as one
// that answers only start, finish and fail, as the app's dashboard does.
class RecordingDelegate : public foundation::NSObject {
public:
    using ChallengeAnswer = std::function<void(const foundation::NSURLAuthenticationChallenge& challenge,
                                               const WKAuthenticationChallengeCompletionHandler& completionHandler)>;

    // Made paired with a native object of the named registered class.
    static std::shared_ptr<RecordingDelegate> answeringEverything();
    static std::shared_ptr<RecordingDelegate> answeringSome();

    std::vector<std::string> events;
    std::vector<std::shared_ptr<WKNavigation>> navigations;
    std::vector<std::shared_ptr<foundation::NSError>> errors;
    std::vector<std::shared_ptr<foundation::NSURLAuthenticationChallenge>> challenges;
    // Performs the default handling until set.
    ChallengeAnswer answer;

    void didStart(std::shared_ptr<WKWebView> webView, std::shared_ptr<WKNavigation> navigation);
    void didFinish(std::shared_ptr<WKWebView> webView, std::shared_ptr<WKNavigation> navigation);
    void didFail(std::shared_ptr<WKWebView> webView, std::shared_ptr<WKNavigation> navigation,
                 std::shared_ptr<foundation::NSError> error);
    void didFailProvisional(std::shared_ptr<WKWebView> webView, std::shared_ptr<WKNavigation> navigation,
                            std::shared_ptr<foundation::NSError> error);
    void didReceiveChallenge(std::shared_ptr<WKWebView> webView,
                             std::shared_ptr<foundation::NSURLAuthenticationChallenge> challenge,
                             WKAuthenticationChallengeCompletionHandler completionHandler);

private:
    void record(std::string event, const std::shared_ptr<WKNavigation>& navigation,
                const std::shared_ptr<foundation::NSError>& error = nullptr);
};

// A web view filling the root view of a window on the test display, with a
// recording delegate, and the diagnostic lines written meanwhile.
class WebViewFixture : public DisplayFixture {
public:
    // Kills this process's web content processes the way a crash would;
    // returns how many there were. Any thread.
    static int killWebProcesses();
    // The resident memory of this process's web content processes together,
    // in bytes. Any thread.
    static std::size_t webProcessMemory();

protected:
    void SetUp() override;
    void TearDown() override;

    // A fresh web view in place of the fixture's one; the delegate stays.
    void makeWebView(std::shared_ptr<WKWebViewConfiguration> configuration = nullptr);
    void load(const std::string& url);
    // Pumps the main loop until the delegate has written down at least that
    // many events; false at the time-out.
    bool awaitEvents(std::size_t count, int timeoutMs = 8000);

    struct Evaluation {
        bool done = false;
        std::optional<WKScriptValue> result;
        std::shared_ptr<foundation::NSError> error;
    };
    Evaluation evaluate(const std::string& script);
    // The page's value of a JavaScript expression, as text.
    std::string text(const std::string& expression);

    std::shared_ptr<RecordingDelegate> delegate_;
    std::shared_ptr<WKWebView> webView_;
    std::vector<std::string> log_;

private:
    foundation::DiagnosticLog::Sink previousSink_;
};

} // namespace vantrel::webkit::test
