/*
 * Turns the outcome of an asynchronous script evaluation into the arguments of its completion
 * handler. The engine call is finished first, and a failure becomes an error. Otherwise the
 * JSCValue is tried as null or undefined, boolean, number and string, with JSON text as the last
 * resort. The engine's value and error are released before the handler is called, and also when
 * there is no handler.
 */
#include "platform/webkit/ScriptResult.h"

#include "platform/webkit/WebKitErrors.h"
#include "platform/webkit/WebKitLibrary.h"

#include <webkit2/webkit2.h>

#include <string>

namespace vantrel::webkit {
namespace {

// Null and undefined are both JavaScript's null; an object or an array is
// its JSON text; a function or a symbol has no value form.
std::optional<WKScriptValue> valueForm(JSCValue* value) {
    if (WEBKIT_CALL(jsc_value_is_null)(value) || WEBKIT_CALL(jsc_value_is_undefined)(value)) {
        return nullptr;
    }
    if (WEBKIT_CALL(jsc_value_is_boolean)(value)) {
        return static_cast<bool>(WEBKIT_CALL(jsc_value_to_boolean)(value));
    }
    if (WEBKIT_CALL(jsc_value_is_number)(value)) {
        return WEBKIT_CALL(jsc_value_to_double)(value);
    }
    // Strings are matched before the JSON fallback, because JSON text for the string abc would
    // carry the quotes, as "abc".
    if (WEBKIT_CALL(jsc_value_is_string)(value)) {
        char* text = WEBKIT_CALL(jsc_value_to_string)(value);
        std::string converted(text);
        g_free(text);
        return converted;
    }
    // An indent of 0 gives compact JSON text. A value JSON cannot express returns null here, falls
    // to nullopt, and deliver reports it as an unsupported result type.
    if (char* json = WEBKIT_CALL(jsc_value_to_json)(value, 0)) {
        std::string converted(json);
        g_free(json);
        return converted;
    }
    return std::nullopt;
}

} // namespace

void ScriptResult::deliver(WebKitWebView* view, GAsyncResult* result,
                           const WKWebView::ScriptCompletionHandler& completionHandler) {
    GError* error = nullptr;
    // The result must be finished whether or not a handler waits, since finishing is what hands
    // back the value or the error to free.
    JSCValue* value = WEBKIT_CALL(webkit_web_view_evaluate_javascript_finish)(view, result, &error);
    if (!value) {
        auto failure = WebKitErrors::script(error);
        g_clear_error(&error);
        if (completionHandler) {
            completionHandler(std::nullopt, failure);
        }
        return;
    }
    std::optional<WKScriptValue> converted = valueForm(value);
    g_object_unref(value);
    if (!completionHandler) {
        return;
    }
    if (converted) {
        completionHandler(std::move(converted), nullptr);
    } else {
        completionHandler(std::nullopt, WebKitErrors::make(WKErrorDomain, WKErrorJavaScriptResultTypeIsUnsupported,
                                                           "The script's result has no value form"));
    }
}

} // namespace vantrel::webkit
