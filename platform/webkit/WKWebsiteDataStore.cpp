#include "platform/webkit/WKWebsiteDataStore.h"

#include "platform/foundation/DiagnosticLog.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/UserDirectories.h"
#include "platform/webkit/WebKitLibrary.h"

#include <webkit2/webkit2.h>

namespace vantrel::webkit {

namespace {
constexpr const char* EngineFolder = "webkit";
constexpr const char* CookieFile = "cookies.sqlite";
} // namespace

std::shared_ptr<WKWebsiteDataStore> WKWebsiteDataStore::defaultDataStore() {
    // Never destroyed: web views and their engine processes may outlive any
    // static destruction order at exit.
    static auto* store = new std::shared_ptr<WKWebsiteDataStore>(new WKWebsiteDataStore());
    return *store;
}

WKWebsiteDataStore::WKWebsiteDataStore() {
    const std::string data = (foundation::UserDirectories::data() / EngineFolder).string();
    const std::string cache = (foundation::UserDirectories::cache() / EngineFolder).string();
    // Made before the engine makes them under a mask it does not choose: the
    // cookies and the cached addresses (which may carry a token) are the user's alone.
    try {
        foundation::UserDirectories::createPrivate(data);
        foundation::UserDirectories::createPrivate(cache);
    } catch (const foundation::Error& error) {
        // The engine then runs without a store on disk, as it would anyway.
        foundation::DiagnosticLog::write(error.what());
    }
    WebKitWebsiteDataManager* manager = WEBKIT_CALL(webkit_website_data_manager_new)(
        "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr);
    WEBKIT_CALL(webkit_website_data_manager_set_tls_errors_policy)(manager, WEBKIT_TLS_ERRORS_POLICY_FAIL);
    context_ = WEBKIT_CALL(webkit_web_context_new_with_website_data_manager)(manager);
    g_object_unref(manager);

    // Page content runs in processes without access to the user's files or
    // session; this must be set before the first web process starts.
    WEBKIT_CALL(webkit_web_context_set_sandbox_enabled)(context_, TRUE);
    // Cookies survive the process, like the rest of the store.
    const std::string cookies = (foundation::UserDirectories::data() / EngineFolder / CookieFile).string();
    WEBKIT_CALL(webkit_cookie_manager_set_persistent_storage)
    (WEBKIT_CALL(webkit_web_context_get_cookie_manager)(context_), cookies.c_str(),
     WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
}

} // namespace vantrel::webkit
