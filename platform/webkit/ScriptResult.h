#pragma once

#include "platform/webkit/WKWebView.h"

typedef struct _GAsyncResult GAsyncResult;
typedef struct _WebKitWebView WebKitWebView;

namespace vantrel::webkit {

// The end of a script evaluation: the engine's value in its value form, or
// the error that stands for it, handed to the evaluation's handler.
class ScriptResult {
public:
    // Takes the evaluation's outcome from the engine whether or not there is
    // a handler to hand it to.
    static void deliver(WebKitWebView* view, GAsyncResult* result,
                        const WKWebView::ScriptCompletionHandler& completionHandler);
};

} // namespace vantrel::webkit
