/*
 * Implements the shared web view fixture and the recording delegate the tests read. SetUp captures
 * diagnostic lines, makes a delegate that answers every navigation question, and puts a view on
 * the root display view. Tests may swap delegate_ or call makeWebView with their own
 * configuration. The delegate's callbacks append to events, navigations and errors. The helpers
 * wait on those lists, or on script results, by spinning the run loop with time limits, and also
 * find, kill and measure this process's web content processes by name.
 */
#include "tests/webkit/WebViewFixture.h"

#include "platform/foundation/NSURL.h"
#include "platform/foundation/NSURLRequest.h"
#include "platform/foundation/ProcessTree.h"
#include "platform/foundation/RunLoop.h"
#include "platform/webkit/WKWebsiteDataStore.h"
#include "platform/webkit/WebKitClasses.h"

#include <gtk/gtk.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <variant>

namespace vantrel::webkit::test {

using foundation::NSError;
using foundation::NSURLAuthenticationChallenge;
using foundation::NSURLSessionAuthChallengeDisposition;
namespace selector = WKNavigationDelegateSelector;

namespace {

void registerDelegates() {
    // A function-local static runs the registration once per process, however many delegates are
    // made. The full class answers five questions; the partial one lacks didFailProvisional and
    // the challenge question.
    static bool registered = [] {
        auto& registry = WebKitClasses::registry();
        registry.registerClass(
            runtime::NativeClass("TestEveryQuestionDelegate", "NSObject")
                .adopt(WKNavigationDelegateProtocol)
                .method(selector::DidStartProvisionalNavigation, &RecordingDelegate::didStart)
                .method(selector::DidFinishNavigation, &RecordingDelegate::didFinish)
                .method(selector::DidFailNavigation, &RecordingDelegate::didFail)
                .method(selector::DidFailProvisionalNavigation, &RecordingDelegate::didFailProvisional)
                .method(selector::DidReceiveAuthenticationChallenge, &RecordingDelegate::didReceiveChallenge));
        registry.registerClass(runtime::NativeClass("TestSomeQuestionsDelegate", "NSObject")
                                   .adopt(WKNavigationDelegateProtocol)
                                   .method(selector::DidStartProvisionalNavigation, &RecordingDelegate::didStart)
                                   .method(selector::DidFinishNavigation, &RecordingDelegate::didFinish)
                                   .method(selector::DidFailNavigation, &RecordingDelegate::didFail));
        return true;
    }();
    (void)registered;
}

// This process's web content processes.
std::vector<pid_t> webProcesses() {
    return foundation::ProcessTree::descendantsNamed(WKWebsiteDataStore::WebProcessName);
}

} // namespace

int WebViewFixture::killWebProcesses() {
    int killed = 0;
    for (pid_t pid : webProcesses()) {
        // Counts only pids that kill succeeded on, so a process that had already gone is not
        // counted.
        killed += kill(pid, SIGKILL) == 0;
    }
    return killed;
}

std::size_t WebViewFixture::webProcessMemory() {
    std::size_t total = 0;
    for (pid_t pid : webProcesses()) {
        // A process whose resident size cannot be read adds 0.
        total += foundation::ProcessTree::residentBytes(pid).value_or(0);
    }
    return total;
}

std::shared_ptr<RecordingDelegate> RecordingDelegate::answeringEverything() {
    registerDelegates();
    // Wraps a new RecordingDelegate as an object of the registered class, so the view sees exactly
    // the methods registered for it.
    return WebKitClasses::make(std::make_unique<RecordingDelegate>(), "TestEveryQuestionDelegate");
}

std::shared_ptr<RecordingDelegate> RecordingDelegate::answeringSome() {
    registerDelegates();
    return WebKitClasses::make(std::make_unique<RecordingDelegate>(), "TestSomeQuestionsDelegate");
}

void RecordingDelegate::record(std::string event, const std::shared_ptr<WKNavigation>& navigation,
                               const std::shared_ptr<NSError>& error) {
    // Failures carry their code in the event text, e.g. 'failProvisional -1004', and keep the
    // error; navigations grows with every recorded event, so its indices match events.
    if (error) {
        event += " " + std::to_string(error->code());
        errors.push_back(error);
    }
    events.push_back(std::move(event));
    navigations.push_back(navigation);
}

void RecordingDelegate::didStart(std::shared_ptr<WKWebView>, std::shared_ptr<WKNavigation> navigation) {
    record("start", navigation);
}

void RecordingDelegate::didFinish(std::shared_ptr<WKWebView>, std::shared_ptr<WKNavigation> navigation) {
    record("finish", navigation);
}

void RecordingDelegate::didFail(std::shared_ptr<WKWebView>, std::shared_ptr<WKNavigation> navigation,
                                std::shared_ptr<NSError> error) {
    record("fail", navigation, error);
}

void RecordingDelegate::didFailProvisional(std::shared_ptr<WKWebView>, std::shared_ptr<WKNavigation> navigation,
                                           std::shared_ptr<NSError> error) {
    record("failProvisional", navigation, error);
}

void RecordingDelegate::didReceiveChallenge(std::shared_ptr<WKWebView>,
                                            std::shared_ptr<NSURLAuthenticationChallenge> challenge,
                                            WKAuthenticationChallengeCompletionHandler completionHandler) {
    // Challenges bypass record, so they add to events but not to navigations, and the two lists
    // then differ in length.
    events.push_back("challenge");
    challenges.push_back(challenge);
    // An answer set by the test decides; without one, default handling goes on with no credential.
    if (answer) {
        answer(*challenge, completionHandler);
    } else {
        completionHandler(NSURLSessionAuthChallengeDisposition::PerformDefaultHandling, nullptr);
    }
}

void WebViewFixture::SetUp() {
    DisplayFixture::SetUp();
    // Diagnostic lines go to log_ until TearDown restores the previous sink.
    previousSink_ = foundation::DiagnosticLog::setSink([this](std::string_view line) { log_.emplace_back(line); });
    delegate_ = RecordingDelegate::answeringEverything();
    makeWebView();
}

void WebViewFixture::TearDown() {
    // The view is removed and disposed while the display it sits on still exists, before the base
    // tears that display down.
    if (webView_) {
        webView_->removeFromSuperview();
        webView_->dispose();
        webView_.reset();
    }
    foundation::DiagnosticLog::setSink(previousSink_);
    DisplayFixture::TearDown();
}

void WebViewFixture::makeWebView(std::shared_ptr<WKWebViewConfiguration> configuration) {
    // Any previous view is detached and disposed before the new one takes its place. The new view
    // fills the root view and gets the current delegate_, so a delegate swapped in beforehand is
    // the one used. A null configuration means defaults.
    if (webView_) {
        webView_->removeFromSuperview();
        webView_->dispose();
    }
    webView_ = WKWebView::initWithFrame(root->view()->bounds(),
                                        configuration ? configuration : std::make_shared<WKWebViewConfiguration>());
    webView_->setNavigationDelegate(delegate_);
    root->view()->addSubview(webView_);
}

void WebViewFixture::load(const std::string& url) {
    webView_->loadRequest(foundation::NSURLRequest::requestWithURL(foundation::NSURL::URLWithString(url)));
}

bool WebViewFixture::awaitEvents(std::size_t count, int timeoutMs) {
    // Counts every event the current delegate_ has recorded since it was made, not just those
    // since this call.
    return foundation::RunLoop::runUntil([&] { return delegate_->events.size() >= count; },
                                         std::chrono::milliseconds(timeoutMs));
}

WebViewFixture::Evaluation WebViewFixture::evaluate(const std::string& script) {
    // Shared with the callback, so a result arriving after the 8 s wait still has a live object to
    // write into; the copy returned then has done false.
    auto evaluation = std::make_shared<Evaluation>();
    webView_->evaluateJavaScript(script,
                                 [evaluation](std::optional<WKScriptValue> result, std::shared_ptr<NSError> error) {
                                     evaluation->done = true;
                                     evaluation->result = std::move(result);
                                     evaluation->error = std::move(error);
                                 });
    foundation::RunLoop::runUntil([&] { return evaluation->done; }, std::chrono::seconds(8));
    return *evaluation;
}

std::string WebViewFixture::text(const std::string& expression) {
    // String() turns any value into text; '<no text>' stands for no answer, an error, or a result
    // that is not a string.
    Evaluation evaluation = evaluate("String(" + expression + ")");
    if (!evaluation.done || !evaluation.result || !std::holds_alternative<std::string>(*evaluation.result)) {
        return "<no text>";
    }
    return std::get<std::string>(*evaluation.result);
}

} // namespace vantrel::webkit::test
