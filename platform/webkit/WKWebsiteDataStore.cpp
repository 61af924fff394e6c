#include "platform/webkit/WKWebsiteDataStore.h"

#include "platform/foundation/DiagnosticLog.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/UserDirectories.h"
#include "platform/webkit/WebKitLibrary.h"

#include <webkit2/webkit2.h>

#include <chrono>
#include <cstddef>

namespace vantrel::webkit {

namespace {
constexpr const char* EngineFolder = "webkit";
constexpr const char* CookieFile = "cookies.sqlite";

// An engine process that grows past the limit is ended by the engine itself.
// It looks that often: a page allocating as fast as it can gains well under
// a gigabyte between two looks, so no process gets near twice the limit.
constexpr guint MemoryLimitMiB = 1024;
constexpr double MemoryCheckSeconds = 0.1;
// The engine looks only between two turns of a page's loop; a script that
// never yields is ended by the app's own watch. That counts resident memory,
// which holds the engine's shared libraries too (about 200 MiB), and it ends
// the process past half the limit again, so that the engine still ends every
// page it can. A script allocating as fast as it can gains about 100 MiB
// between two of its looks: it is ended well before twice the limit.
constexpr std::size_t WatchLimitBytes = std::size_t(MemoryLimitMiB) * 3 / 2 << 20;
constexpr std::chrono::milliseconds WatchInterval{50};

WebKitMemoryPressureSettings* memorySettings() {
    WebKitMemoryPressureSettings* settings = WEBKIT_CALL(webkit_memory_pressure_settings_new)();
    WEBKIT_CALL(webkit_memory_pressure_settings_set_memory_limit)(settings, MemoryLimitMiB);
    // Each threshold must stay above the one before it as it is set.
    WEBKIT_CALL(webkit_memory_pressure_settings_set_strict_threshold)(settings, 0.75);
    WEBKIT_CALL(webkit_memory_pressure_settings_set_conservative_threshold)(settings, 0.5);
    WEBKIT_CALL(webkit_memory_pressure_settings_set_kill_threshold)(settings, 1.0);
    WEBKIT_CALL(webkit_memory_pressure_settings_set_poll_interval)(settings, MemoryCheckSeconds);
    return settings;
}

} // namespace

std::shared_ptr<WKWebsiteDataStore> WKWebsiteDataStore::defaultDataStore() {
    // Never destroyed: web views and their engine processes may outlive any
    // static destruction order at exit.
    static auto* store = new std::shared_ptr<WKWebsiteDataStore>(new WKWebsiteDataStore());
    return *store;
}

WKWebsiteDataStore::WKWebsiteDataStore() : watchdog_(WebProcessName, WatchLimitBytes, WatchInterval) {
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
    WebKitMemoryPressureSettings* settings = memorySettings();
    // The network process takes its limit from the first data manager made.
    WEBKIT_CALL(webkit_website_data_manager_set_memory_pressure_settings)(settings);
    WebKitWebsiteDataManager* manager = WEBKIT_CALL(webkit_website_data_manager_new)(
        "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr);
    WEBKIT_CALL(webkit_website_data_manager_set_tls_errors_policy)(manager, WEBKIT_TLS_ERRORS_POLICY_FAIL);
    context_ = WEBKIT_CAST(WebKitWebContext, webkit_web_context_get_type,
                           g_object_new(WEBKIT_CALL(webkit_web_context_get_type)(), "website-data-manager", manager,
                                        "memory-pressure-settings", settings, nullptr));
    g_object_unref(manager);
    WEBKIT_CALL(webkit_memory_pressure_settings_free)(settings);

    // Emitted for every web process as it starts.
    g_signal_connect(context_, "initialize-web-extensions", G_CALLBACK(+[](WebKitWebContext*, gpointer watchdog) {
                         static_cast<WebProcessWatchdog*>(watchdog)->processStarting();
                     }),
                     &watchdog_);

    // Page content runs in processes without access to the user's files or
    // session; this must be set before the first web process starts.
    WEBKIT_CALL(webkit_web_context_set_sandbox_enabled)(context_, TRUE);
    // Web views show pages and write no files: a download a page starts
    // without a response to refuse (a link with a download attribute, a
    // script's blob) ends before the engine asks where to put it.
    g_signal_connect(context_, "download-started", G_CALLBACK(+[](WebKitWebContext*, WebKitDownload* download) {
                         WebKitURIRequest* request = WEBKIT_CALL(webkit_download_get_request)(download);
                         const char* uri = request ? WEBKIT_CALL(webkit_uri_request_get_uri)(request) : nullptr;
                         foundation::DiagnosticLog::write("A page's download of " +
                                                          foundation::DiagnosticLog::address(uri ? uri : "") +
                                                          " was refused: web views write no files");
                         WEBKIT_CALL(webkit_download_cancel)(download);
                     }),
                     nullptr);
    // Cookies survive the process, like the rest of the store.
    const std::string cookies = (foundation::UserDirectories::data() / EngineFolder / CookieFile).string();
    WEBKIT_CALL(webkit_cookie_manager_set_persistent_storage)
    (WEBKIT_CALL(webkit_web_context_get_cookie_manager)(context_), cookies.c_str(),
     WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
}

} // namespace vantrel::webkit
