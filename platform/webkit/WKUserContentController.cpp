#include "platform/webkit/WKUserContentController.h"

#include "platform/foundation/Error.h"
#include "platform/webkit/WebKitLibrary.h"

#include <webkit2/webkit2.h>

#include <string>
#include <string_view>
#include <utility>

namespace vantrel::webkit {
namespace {

// A JavaScript string literal that nothing in the text can end early.
std::string scriptString(const std::string& text) {
    std::string literal = "\"";
    for (unsigned char c : text) {
        if (g_ascii_isalnum(c) || std::string_view("-._~:/[]").find(static_cast<char>(c)) != std::string_view::npos) {
            literal += static_cast<char>(c);
        } else {
            char escaped[8];
            g_snprintf(escaped, sizeof escaped, "\\u%04x", c);
            literal += escaped;
        }
    }
    return literal + "\"";
}

// The engine's own list keeps the script out of every document of another
// scheme or host: they never see its text. Its patterns cannot name a port,
// so the script also checks the document's origin before it runs its source;
// location cannot be redefined by a page, and no page script has run yet in
// a document at its start. A document of the same host on another port gets
// the text, but its scripts can reach nothing of the source.
struct EngineScript {
    std::string source;
    std::string allowed;

    explicit EngineScript(const WKUserScript& script) : source(script.source()) {
        if (const auto& origin = script.onlyOrigin()) {
            const std::string host =
                origin->host().find(':') != std::string::npos ? "[" + origin->host() + "]" : origin->host();
            allowed = origin->scheme() + "://" + host + "/*";
            source = "if (location.origin === " + scriptString(origin->serialized()) + ") {\n" + source + "\n}";
        }
    }
};

} // namespace

WKUserContentController::WKUserContentController() : manager_(WEBKIT_CALL(webkit_user_content_manager_new)()) {}

WKUserContentController::~WKUserContentController() {
    if (manager_) {
        g_object_unref(manager_);
    }
}

void WKUserContentController::addUserScript(std::shared_ptr<WKUserScript> userScript) {
    if (!userScript) {
        foundation::raiseError("argument", "a user script is needed");
    }
    if (manager_) {
        const EngineScript engineScript(*userScript);
        const char* allowList[] = {engineScript.allowed.c_str(), nullptr};
        WebKitUserScript* script = WEBKIT_CALL(webkit_user_script_new)(
            engineScript.source.c_str(),
            userScript->isForMainFrameOnly() ? WEBKIT_USER_CONTENT_INJECT_TOP_FRAME
                                             : WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
            userScript->injectionTime() == WKUserScriptInjectionTime::AtDocumentStart
                ? WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START
                : WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END,
            engineScript.allowed.empty() ? nullptr : allowList, nullptr);
        WEBKIT_CALL(webkit_user_content_manager_add_script)(manager_, script);
        WEBKIT_CALL(webkit_user_script_unref)(script);
    }
    userScripts_.push_back(std::move(userScript));
}

void WKUserContentController::removeAllUserScripts() {
    if (manager_) {
        WEBKIT_CALL(webkit_user_content_manager_remove_all_scripts)(manager_);
    }
    userScripts_.clear();
}

void WKUserContentController::dispose() {
    userScripts_.clear();
    if (manager_) {
        g_object_unref(std::exchange(manager_, nullptr));
    }
    NSObject::dispose();
}

} // namespace vantrel::webkit
