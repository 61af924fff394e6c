#pragma once

#include "platform/foundation/NSError.h"
#include "platform/foundation/NSObject.h"
#include "platform/foundation/NSURL.h"
#include "platform/foundation/NSURLRequest.h"
#include "platform/runtime/Value.h"
#include "platform/uikit/UIView.h"
#include "platform/webkit/WKNavigation.h"
#include "platform/webkit/WKWebViewConfiguration.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

typedef struct _GtkWidget GtkWidget;
typedef struct _GCancellable GCancellable;

namespace vantrel::webkit {

class EngineChallenge;

// What a script evaluation gives back: JavaScript's null (undefined too), a
// boolean, a number, or a string; an object or an array arrives as its JSON
// text.
using WKScriptValue = std::variant<std::nullptr_t, bool, double, std::string>;

inline constexpr const char* WKErrorDomain = "WKErrorDomain";
// The engine's own policy errors.
inline constexpr const char* WebKitErrorDomain = "WebKitErrorDomain";
enum WebKitErrorCode : std::int64_t {
    // The load was refused rather than shown: a download.
    WebKitErrorFrameLoadInterruptedByPolicyChange = 102,
};
enum WKErrorCode : std::int64_t {
    WKErrorUnknown = 1,
    WKErrorWebContentProcessTerminated = 2,
    WKErrorWebViewInvalidated = 3,
    WKErrorJavaScriptExceptionOccurred = 4,
    WKErrorJavaScriptResultTypeIsUnsupported = 5,
};

// A view that shows web pages. Its content is the engine's widget, which the
// window places over the view's frame; the page itself loads and runs in
// separate, sandboxed engine processes, so a page that hangs or crashes never
// stops the app. It shows pages and writes no files: a response it would not
// show in place (a type the engine cannot show, or one the server sends as
// an attachment) is refused with a line in the diagnostic log, and a refused
// load of the main frame fails provisionally with
// WebKitErrorFrameLoadInterruptedByPolicyChange. Main thread only.
//
// Made by initWithFrame only: the view is paired with a native object of
// class WKWebView, as its delegate receives it across the class registry.
class WKWebView : public uikit::UIView {
public:
    using ScriptCompletionHandler =
        std::function<void(std::optional<WKScriptValue> result, std::shared_ptr<foundation::NSError> error)>;

    // The configuration is read now; raises an Error (category "argument") for
    // null. Opens the display when it is not open yet, and so raises an Error
    // where there is no display. Raises an Error (category "WebKit") when the
    // engine cannot be loaded or its sandbox cannot start: the app goes on
    // without the view.
    static std::shared_ptr<WKWebView> initWithFrame(uikit::CGRect frame,
                                                    std::shared_ptr<WKWebViewConfiguration> configuration);
    ~WKWebView() override;

    const std::shared_ptr<WKWebViewConfiguration>& configuration() const { return configuration_; }

    // Not owned: the delegate's owner keeps it alive. It must be an object
    // with a native side (one the class registry made or adopted): it is asked
    // its questions through the registry. Raises an Error (category
    // "argument") for an object without one; null clears it.
    std::shared_ptr<foundation::NSObject> navigationDelegate() const { return navigationDelegate_.lock(); }
    void setNavigationDelegate(const std::shared_ptr<foundation::NSObject>& delegate);

    // Starts loading the request's URL in place of what is loading now; the
    // delegate hears of it with the returned navigation. Raises an Error
    // (category "argument") for a null request or one without a URL.
    std::shared_ptr<WKNavigation> loadRequest(const std::shared_ptr<foundation::NSURLRequest>& request);
    // The load under way fails as cancelled; nothing when none is.
    void stopLoading();
    bool isLoading() const;
    // The address of the page shown or being loaded; none before a load.
    std::shared_ptr<foundation::NSURL> URL() const;
    std::string title() const;

    // Runs the script in the main frame of the page shown and hands its
    // result, or an error in WKErrorDomain (an exception the script threw, a
    // result that has no value form, a web view that went away before the
    // script ended), to the handler, later, on the main thread.
    void evaluateJavaScript(const std::string& script, ScriptCompletionHandler completionHandler = {});

    // The engine's widget that shows the page; null once disposed. It is
    // attached to the view through the display's native widget host, which
    // keeps it over the view's frame in whatever window the view is in.
    GtkWidget* widget() const { return widget_; }

    // Stops the load, cancels the challenges the delegate has left unanswered
    // and the scripts still running, and lets the widget and its page go.
    void dispose() override;

private:
    WKWebView(uikit::CGRect frame, std::shared_ptr<WKWebViewConfiguration> configuration);
    void connectSignals();
    void release();

    void loadChanged(int event);
    void loadFailed(const std::string& uri, const void* error);
    bool authenticate(void* request);
    bool decidePolicy(void* decision, int type);
    void webProcessTerminated(int reason);
    void responsivenessChanged();

    std::shared_ptr<WKNavigation> takeNavigation();
    // Whether the delegate answered the question without failing.
    bool ask(const char* selector, std::vector<runtime::Value> arguments);
    bool answers(const char* selector) const;

    std::shared_ptr<WKWebViewConfiguration> configuration_;
    GtkWidget* widget_ = nullptr;
    GCancellable* cancellable_ = nullptr;
    std::weak_ptr<foundation::NSObject> navigationDelegate_;

    // Navigation state: the load asked for and not started yet, the one
    // under way, and whether it has committed or failed.
    std::shared_ptr<WKNavigation> requested_;
    std::string requestedURL_;
    // The web process is being ended on purpose, to be started afresh.
    bool restarting_ = false;
    std::shared_ptr<WKNavigation> current_;
    bool committed_ = false;
    bool failed_ = false;
    // The app stopped the load under way.
    bool stopped_ = false;
    // The main frame's response was refused as a download.
    bool refused_ = false;

    std::vector<std::shared_ptr<EngineChallenge>> challenges_;
    // Failed answers in a row, by protection space.
    std::map<std::string, int> challengeFailures_;
};

} // namespace vantrel::webkit
