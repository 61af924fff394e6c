#pragma once

#include "platform/foundation/NSObject.h"
#include "platform/webkit/WebProcessWatchdog.h"

#include <memory>

typedef struct _WebKitWebContext WebKitWebContext;

namespace vantrel::webkit {

// Where web views keep cookies, caches and site data. The process has one
// store, the default one: persistent, under the app's XDG data and cache
// folders. It is also the process's one web engine context, whose web
// processes run sandboxed and which fails every load whose certificate does
// not verify. Main thread only.
class WKWebsiteDataStore : public foundation::NSObject {
public:
    // Made at the first call, from the XDG folders of that moment; it lives
    // as long as the process.
    static std::shared_ptr<WKWebsiteDataStore> defaultDataStore();

    bool isPersistent() const { return true; }

    WebKitWebContext* webContext() const { return context_; }
    // Ends the store's web processes that pass the memory limit where the
    // engine cannot.
    const WebProcessWatchdog& watchdog() const { return watchdog_; }

    // The name the kernel keeps for the engine's web processes.
    static constexpr const char* WebProcessName = "WebKitWebProces";

private:
    WKWebsiteDataStore();

    WebKitWebContext* context_;
    WebProcessWatchdog watchdog_;
};

} // namespace vantrel::webkit
