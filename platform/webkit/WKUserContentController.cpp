#include "platform/webkit/WKUserContentController.h"

#include "platform/foundation/Error.h"
#include "platform/webkit/WebKitLibrary.h"

#include <webkit2/webkit2.h>

#include <utility>

namespace vantrel::webkit {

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
        WebKitUserScript* script = WEBKIT_CALL(webkit_user_script_new)(
            userScript->source().c_str(),
            userScript->isForMainFrameOnly() ? WEBKIT_USER_CONTENT_INJECT_TOP_FRAME
                                             : WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
            userScript->injectionTime() == WKUserScriptInjectionTime::AtDocumentStart
                ? WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START
                : WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END,
            nullptr, nullptr);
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
