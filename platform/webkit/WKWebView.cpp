/*
 * Wraps a WebKitGTK web view widget and turns its signals into navigation-delegate questions asked
 * through the class registry. loadRequest parks a WKNavigation in requested_, and the engine's
 * load start moves it to current_ through takeNavigation. A load the page starts gets a fresh
 * navigation object. The finish, a load failure or a web-process end closes the navigation, with
 * committed_, failed_, stopped_ and refused_ carrying facts between signals of one load.
 * Authentication challenges wait in challenges_ until they are answered. release, shared by
 * dispose and the destructor, tears everything down once and leaves widget_ null.
 */
#include "platform/webkit/WKWebView.h"

#include "platform/display/Display.h"
#include "platform/display/NativeWidgetHost.h"
#include "platform/foundation/DiagnosticLog.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/NSURLAuthenticationChallenge.h"
#include "platform/foundation/NSURLCredential.h"
#include "platform/foundation/NSURLProtectionSpace.h"
#include "platform/webkit/EngineChallenge.h"
#include "platform/webkit/ScriptResult.h"
#include "platform/webkit/WKNavigationDelegate.h"
#include "platform/webkit/WebKitClasses.h"
#include "platform/webkit/WebKitErrors.h"
#include "platform/webkit/WebKitLibrary.h"
#include "platform/webkit/WebKitSandbox.h"

#include <webkit2/webkit2.h>

#include <utility>

namespace vantrel::webkit {

using foundation::NSError;
using foundation::NSURLAuthenticationChallenge;
using foundation::NSURLCredential;
using foundation::NSURLProtectionSpace;
using foundation::NSURLSessionAuthChallengeDisposition;
using runtime::NativeObject;
using runtime::Value;

namespace {

// Checked cast of the stored GtkWidget, or of a signal's source object, to the engine's view type.
WebKitWebView* engineView(gpointer widget) {
    return WEBKIT_CAST(WebKitWebView, webkit_web_view_get_type, widget);
}

// What the engine would hand to a download rather than show.
bool isDownload(WebKitResponsePolicyDecision* decision) {
    if (!WEBKIT_CALL(webkit_response_policy_decision_is_mime_type_supported)(decision)) {
        return true;
    }
    WebKitURIResponse* response = WEBKIT_CALL(webkit_response_policy_decision_get_response)(decision);
    SoupMessageHeaders* headers = WEBKIT_CALL(webkit_uri_response_get_http_headers)(response);
    // The engine brings the HTTP library its headers come from.
    const char* disposition =
        headers ? WEBKIT_CALL(soup_message_headers_get_one)(headers, "Content-Disposition") : nullptr;
    // The 10 is the length of "attachment", so a header of "attachment; filename=a.pdf" or
    // "Attachment" counts as a download, while "inline" does not.
    return disposition && g_ascii_strncasecmp(disposition, "attachment", 10) == 0;
}

// Wraps an object's native side, which is the form the registry takes arguments in.
Value nativeValue(const foundation::NSObject& object) {
    return Value(NativeObject::of(object));
}

} // namespace

std::shared_ptr<WKWebView> WKWebView::initWithFrame(uikit::CGRect frame,
                                                    std::shared_ptr<WKWebViewConfiguration> configuration) {
    if (!configuration) {
        foundation::raiseError("argument", "a web view needs a configuration");
    }
    // The page is a GTK widget: without a display to show it on, this raises
    // rather than making a widget that cannot work.
    display::Display::open();
    WebKitSandbox::ensureItCanStart();
    auto view =
        WebKitClasses::make(std::unique_ptr<WKWebView>(new WKWebView(frame, std::move(configuration))), "WKWebView");
    // Signals are connected only once make has produced the shared object, because their handlers
    // reach ask, and ask takes shared_from_this.
    view->connectSignals();
    // The window shows the page over the view wherever the view goes.
    display::NativeWidgetHost::attach(*view, view->widget_);
    return view;
}

WKWebView::WKWebView(uikit::CGRect frame, std::shared_ptr<WKWebViewConfiguration> configuration)
    : UIView(frame), configuration_(std::move(configuration)) {
    // A disposed controller has a null manager, and a view built on it could not carry the user
    // scripts.
    WebKitUserContentManager* contentManager = configuration_->userContentController()->contentManager();
    if (!contentManager) {
        foundation::raiseError("argument", "the configuration's user content controller is disposed");
    }
    widget_ = GTK_WIDGET(g_object_new(WEBKIT_CALL(webkit_web_view_get_type)(), "web-context",
                                      configuration_->websiteDataStore()->webContext(), "user-content-manager",
                                      contentManager, nullptr));
    // Sinks the widget's floating reference, so the view owns exactly one reference, which release
    // drops after destroying the widget.
    g_object_ref_sink(widget_);
    // One cancellable serves every script evaluation of this view, so release can end them all at
    // once.
    cancellable_ = g_cancellable_new();
}

WKWebView::~WKWebView() {
    // Does nothing when dispose has already released the widget.
    release();
}

void WKWebView::connectSignals() {
    // Every handler gets this as its data, which lets release disconnect all of them in one call.
    g_signal_connect(widget_, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer self) {
                         static_cast<WKWebView*>(self)->loadChanged(event);
                     }),
                     this);
    g_signal_connect(widget_, "load-failed",
                     G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer self) {
                         static_cast<WKWebView*>(self)->loadFailed(uri ? uri : "", error);
                         // The delegate has heard of it; no engine error page.
                         return gboolean(TRUE);
                     }),
                     this);
    g_signal_connect(widget_, "authenticate",
                     G_CALLBACK(+[](WebKitWebView*, WebKitAuthenticationRequest* request, gpointer self) {
                         // authenticate always returns true, which stops other handlers, including
                         // the engine's own credential dialog.
                         return gboolean(static_cast<WKWebView*>(self)->authenticate(request));
                     }),
                     this);
    g_signal_connect(widget_, "decide-policy",
                     G_CALLBACK(+[](WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                    gpointer self) {
                         // True only for a response that was ignored as a download; otherwise the
                         // engine decides as usual.
                         return gboolean(static_cast<WKWebView*>(self)->decidePolicy(decision, type));
                     }),
                     this);
    g_signal_connect(widget_, "notify::is-web-process-responsive",
                     G_CALLBACK(+[](WebKitWebView*, GParamSpec*, gpointer self) {
                         static_cast<WKWebView*>(self)->responsivenessChanged();
                     }),
                     this);
    g_signal_connect(widget_, "web-process-terminated",
                     G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self) {
                         static_cast<WKWebView*>(self)->webProcessTerminated(reason);
                     }),
                     this);
}

// A null delegate is accepted and clears the delegate. The delegate is held weakly, so the view
// does not keep it alive.
void WKWebView::setNavigationDelegate(const std::shared_ptr<foundation::NSObject>& delegate) {
    if (delegate && !NativeObject::of(*delegate)) {
        foundation::raiseError("argument",
                               "a navigation delegate must have a native side to be asked through the registry");
    }
    navigationDelegate_ = delegate;
}

std::shared_ptr<WKNavigation> WKWebView::loadRequest(const std::shared_ptr<foundation::NSURLRequest>& request) {
    if (!request || !request->URL()) {
        foundation::raiseError("argument", "a load needs a request with a URL");
    }
    if (!widget_) {
        foundation::raiseError("disposed", "the web view is disposed");
    }
    auto navigation = WebKitClasses::make(std::make_unique<WKNavigation>(), "WKNavigation");
    // The navigation waits here until the engine reports the start, and requestedURL_ is kept so
    // responsivenessChanged can start the load again.
    requested_ = navigation;
    requestedURL_ = request->URL()->absoluteString();
    // Cleared so that a stop made before this load does not turn this load's failure into a
    // cancellation.
    stopped_ = false;
    WEBKIT_CALL(webkit_web_view_load_uri)(engineView(widget_), requestedURL_.c_str());
    return navigation;
}

void WKWebView::stopLoading() {
    if (widget_) {
        // Set only while a navigation is pending or under way, so a stop with nothing loading
        // cannot mark the next load's failure as stopped.
        stopped_ = current_ || requested_;
        WEBKIT_CALL(webkit_web_view_stop_loading)(engineView(widget_));
    }
}

bool WKWebView::isLoading() const {
    return widget_ && WEBKIT_CALL(webkit_web_view_is_loading)(engineView(widget_));
}

std::shared_ptr<foundation::NSURL> WKWebView::URL() const {
    const char* uri = widget_ ? WEBKIT_CALL(webkit_web_view_get_uri)(engineView(widget_)) : nullptr;
    return uri ? foundation::NSURL::URLWithString(uri) : nullptr;
}

std::string WKWebView::title() const {
    const char* title = widget_ ? WEBKIT_CALL(webkit_web_view_get_title)(engineView(widget_)) : nullptr;
    return title ? title : "";
}

void WKWebView::evaluateJavaScript(const std::string& script, ScriptCompletionHandler completionHandler) {
    if (!widget_) {
        if (completionHandler) {
            completionHandler(std::nullopt,
                              WebKitErrors::make(WKErrorDomain, WKErrorWebViewInvalidated, "The web view is disposed"));
        }
        return;
    }
    // The handler moves to the heap, and the callback takes ownership of it. The callback runs
    // even when release cancels the evaluation, and then delivers the cancellation as an error. It
    // uses only the source object, never this.
    auto* handler = new ScriptCompletionHandler(std::move(completionHandler));
    WEBKIT_CALL(webkit_web_view_evaluate_javascript)(
        engineView(widget_), script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr, cancellable_,
        +[](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<ScriptCompletionHandler> handler(static_cast<ScriptCompletionHandler*>(data));
            ScriptResult::deliver(engineView(source), result, *handler);
        },
        handler);
}

void WKWebView::dispose() {
    release();
    UIView::dispose();
}

void WKWebView::release() {
    if (!widget_) {
        return;
    }
    // After the clear, the handlers' weak references expire, so a delegate that answers late
    // reaches nothing.
    for (auto& challenge : challenges_) {
        challenge->cancel();
    }
    challenges_.clear();
    // Disconnecting before stop_loading keeps the stop and the destruction from calling back into
    // the delegate during teardown.
    g_signal_handlers_disconnect_by_data(widget_, this);
    WEBKIT_CALL(webkit_web_view_stop_loading)(engineView(widget_));
    g_cancellable_cancel(cancellable_);
    g_clear_object(&cancellable_);
    display::NativeWidgetHost::detach(widget_);
    gtk_widget_destroy(widget_);
    // widget_ becomes null here, which makes a second release return at once and makes the public
    // methods treat the view as disposed.
    g_object_unref(std::exchange(widget_, nullptr));
    requested_.reset();
    current_.reset();
}

std::shared_ptr<WKNavigation> WKWebView::takeNavigation() {
    if (!current_) {
        // A load the app asked for reuses the object loadRequest returned. A load the page started
        // gets a new one. Later calls in the same load return the same object.
        current_ = requested_ ? std::exchange(requested_, nullptr)
                              : WebKitClasses::make(std::make_unique<WKNavigation>(), "WKNavigation");
    }
    return current_;
}

void WKWebView::loadChanged(int event) {
    switch (event) {
    case WEBKIT_LOAD_STARTED: {
        // Cleared so each start takes requested_ or a new object rather than the previous load's
        // navigation. The per-load flags start fresh as well.
        current_.reset();
        committed_ = false;
        failed_ = false;
        refused_ = false;
        auto navigation = takeNavigation();
        // Cleared once the start has taken the request, so a later restart has a URL only while a
        // request is still pending.
        requestedURL_.clear();
        ask(WKNavigationDelegateSelector::DidStartProvisionalNavigation,
            {nativeValue(*this), nativeValue(*navigation)});
        break;
    }
    case WEBKIT_LOAD_COMMITTED:
        // This flag decides later whether a failure is reported as a failed navigation or a failed
        // provisional one.
        committed_ = true;
        break;
    case WEBKIT_LOAD_FINISHED: {
        auto navigation = std::exchange(current_, nullptr);
        stopped_ = false;
        // A failed load, already reported by loadFailed or webProcessTerminated, gets no
        // didFinish.
        if (failed_ || !navigation) {
            break;
        }
        ask(WKNavigationDelegateSelector::DidFinishNavigation, {nativeValue(*this), nativeValue(*navigation)});
        break;
    }
    default:
        break;
    }
}

void WKWebView::loadFailed(const std::string& uri, const void* engineError) {
    failed_ = true;
    // Takes the navigation under way, or the pending request or a new object if none has started.
    auto navigation = takeNavigation();
    // The engine ends a stopped load as cancelled or as interrupted,
    // depending on the step it was at; the app asked for one thing.
    const bool refused = std::exchange(refused_, false);
    // Example: a stopLoading during the load sets stopped_, so this reports a cancellation, and
    // the exchange clears stopped_ for the next load. A refused download gets a policy-change
    // error that carries only the address.
    auto error =
        std::exchange(stopped_, false)
            ? WebKitErrors::make(foundation::NSURLErrorDomain, foundation::NSURLErrorCancelled, "The load was stopped", uri)
        : refused ? WebKitErrors::make(WebKitErrorDomain, WebKitErrorFrameLoadInterruptedByPolicyChange,
                                       "The page was a download, and downloads are refused", foundation::DiagnosticLog::address(uri))
                  : WebKitErrors::load(static_cast<const GError*>(engineError), uri);
    ask(committed_ ? WKNavigationDelegateSelector::DidFailNavigation
                   : WKNavigationDelegateSelector::DidFailProvisionalNavigation,
        {nativeValue(*this), nativeValue(*navigation), nativeValue(*error)});
}

bool WKWebView::authenticate(void* engineRequest) {
    auto pending = std::make_shared<EngineChallenge>(
        WEBKIT_CAST(WebKitAuthenticationRequest, webkit_authentication_request_get_type, engineRequest));
    const std::shared_ptr<NSURLProtectionSpace>& space = pending->protectionSpace();
    // Example: host a.test, port 443, realm Files gives "a.test:443:Files:" followed by the
    // method. A missing realm leaves an empty field.
    const std::string key = space->host() + ":" + std::to_string(space->port()) + ":" + space->realm().value_or("") +
                            ":" + space->authenticationMethod();
    int& failures = challengeFailures_[key];
    // A fresh challenge resets the count and each retry adds one. So a first ask gives 0 and two
    // refusals after it give 2. This count is the previous-failure count the delegate sees.
    failures = pending->isRetry() ? failures + 1 : 0;

    if (!answers(WKNavigationDelegateSelector::DidReceiveAuthenticationChallenge)) {
        // Without the question there is nothing to track, and the challenge is answered at once.
        pending->performDefaultHandling();
        return true;
    }
    // The engine cancels a challenge whose load goes away; an answer after
    // that has nothing left to answer.
    pending->followCancellation();
    // This list is the only lasting strong owner of the challenge, which keeps the handler's weak
    // reference alive until an answer or release.
    challenges_.push_back(pending);

    auto challenge = WebKitClasses::make(std::make_unique<NSURLAuthenticationChallenge>(space, failures),
                                         "NSURLAuthenticationChallenge");
    // The handler holds the challenge, not the web view: it may be called
    // after the view is gone, when it does nothing.
    Value::Block completion = [weakPending = std::weak_ptr<EngineChallenge>(pending),
                               weakView =
                                   std::weak_ptr<UIView>(weak_from_this())](const std::vector<Value>& arguments) {
        auto pending = weakPending.lock();
        if (!pending || pending->isAnswered()) {
            return Value();
        }
        // A call with no arguments is taken as default handling. An argument that is not a
        // credential leaves the credential null, which the challenge treats as default handling.
        auto disposition = arguments.empty()
                               ? NSURLSessionAuthChallengeDisposition::PerformDefaultHandling
                               : static_cast<NSURLSessionAuthChallengeDisposition>(arguments[0].asInteger());
        std::shared_ptr<NSURLCredential> credential;
        if (arguments.size() > 1 && !arguments[1].isNone()) {
            credential = std::dynamic_pointer_cast<NSURLCredential>(arguments[1].asObject()->appObject());
        }
        pending->answer(disposition, credential);
        if (auto view = std::static_pointer_cast<WKWebView>(weakView.lock())) {
            // The cast is from the UIView weak reference taken from weak_from_this.
            std::erase(view->challenges_, pending);
        }
        return Value();
    };
    // A delegate whose answer failed on the way cannot call the handler any
    // more: the challenge gets the default handling rather than waiting for
    // the view to go away.
    if (!ask(WKNavigationDelegateSelector::DidReceiveAuthenticationChallenge,
             {nativeValue(*this), nativeValue(*challenge), Value(std::move(completion))}) &&
        !pending->isAnswered()) {
        // ask is false when the delegate is gone, has no native side, or threw on the way.
        pending->performDefaultHandling();
        std::erase(challenges_, pending);
    }
    return true;
}

bool WKWebView::decidePolicy(void* engineDecision, int type) {
    // Only response decisions are judged. Navigation and new-window decisions are left to the
    // engine's default.
    if (type != WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
        return false;
    }
    auto* decision = WEBKIT_CAST(WebKitResponsePolicyDecision, webkit_response_policy_decision_get_type, engineDecision);
    if (!isDownload(decision)) {
        return false;
    }
    WebKitURIResponse* response = WEBKIT_CALL(webkit_response_policy_decision_get_response)(decision);
    foundation::DiagnosticLog::write("A web view refused the download of " +
                                     foundation::DiagnosticLog::address(WEBKIT_CALL(webkit_uri_response_get_uri)(response)) +
                                     ": it shows pages and writes no files");
    // Only a main-frame main resource marks the load, so a subframe's refused download does not
    // change the error the main load fails with.
    refused_ = refused_ || WEBKIT_CALL(webkit_response_policy_decision_is_main_frame_main_resource)(decision);
    WEBKIT_CALL(webkit_policy_decision_ignore)(WEBKIT_CAST(WebKitPolicyDecision, webkit_policy_decision_get_type, decision));
    return true;
}

void WKWebView::responsivenessChanged() {
    // A page whose script never ends holds its web process, and a load asked
    // for now would wait behind it for ever: the process is ended and the
    // load starts again in a fresh one.
    if (!requested_ || WEBKIT_CALL(webkit_web_view_get_is_web_process_responsive)(engineView(widget_))) {
        return;
    }
    foundation::DiagnosticLog::write("The web process of a web view stopped responding; it is ended so that the "
                                     "requested load can go on");
    // Lets webProcessTerminated skip the end this view causes itself, exactly once.
    restarting_ = true;
    auto navigation = requested_;
    WEBKIT_CALL(webkit_web_view_terminate_web_process)(engineView(widget_));
    // The pending navigation is put back after the termination, so the restarted load's start
    // still hands the delegate the object loadRequest returned.
    requested_ = navigation;
    current_.reset();
    WEBKIT_CALL(webkit_web_view_load_uri)(engineView(widget_), requestedURL_.c_str());
}

void WKWebView::webProcessTerminated(int reason) {
    // The view's own restart is silent, and the exchange clears the flag for the next termination.
    if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API && std::exchange(restarting_, false)) {
        return;
    }
    // A crash counts as over the memory limit when the data store's watchdog reports that it ended
    // a process lately.
    const bool overLimit = reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ||
                           (reason == WEBKIT_WEB_PROCESS_CRASHED &&
                            configuration_->websiteDataStore()->watchdog().endedOneLately());
    const char* why = overLimit                                ? "went over its memory limit"
                      : reason == WEBKIT_WEB_PROCESS_CRASHED ? "crashed"
                                                             : "was ended by the app";
    foundation::DiagnosticLog::write(std::string("The web process of a web view ") + why +
                                     "; the view stays empty until its next load");
    // The navigation under way ends with it.
    if (current_ || requested_) {
        // Set so a finish that may follow reports nothing. current_ is cleared after taking it so
        // the next load starts fresh.
        failed_ = true;
        auto navigation = takeNavigation();
        current_.reset();
        auto error =
            WebKitErrors::make(WKErrorDomain, WKErrorWebContentProcessTerminated, std::string("The web process ") + why);
        ask(committed_ ? WKNavigationDelegateSelector::DidFailNavigation
                       : WKNavigationDelegateSelector::DidFailProvisionalNavigation,
            {nativeValue(*this), nativeValue(*navigation), nativeValue(*error)});
    }
}

bool WKWebView::answers(const char* selector) const {
    auto delegate = navigationDelegate_.lock();
    // The question is answered only when the delegate is still alive, has a native side, and its
    // native class responds to the selector.
    NativeObject* native = delegate ? NativeObject::of(*delegate) : nullptr;
    return native && native->nativeClass().respondsToSelector(selector);
}

bool WKWebView::ask(const char* selector, std::vector<Value> arguments) {
    auto delegate = navigationDelegate_.lock();
    NativeObject* native = delegate ? NativeObject::of(*delegate) : nullptr;
    if (!native) {
        return false;
    }
    // The engine calls in from C: nothing may unwind through it.
    try {
        // Keeps the view alive while the delegate runs, in case the delegate drops the last
        // reference. An unowned view throws here and the catch takes it.
        auto keep = std::static_pointer_cast<WKWebView>(shared_from_this());
        // True only when the registry produced a result, which is what authenticate relies on to
        // know the handler reached the delegate.
        return WebKitClasses::registry().ask(native, selector, arguments).has_value();
    } catch (const std::exception& error) {
        foundation::DiagnosticLog::write(std::string("A navigation delegate could not be asked ") + selector + ": " +
                                         error.what());
        return false;
    }
}

} // namespace vantrel::webkit
