#include "platform/webkit/WebKitLibrary.h"

#include "platform/foundation/Error.h"

#include <dlfcn.h>
#include <glib.h>

#include <string>
#include <thread>

namespace vantrel::webkit {
namespace {

constexpr const char* LibraryName = "libwebkit2gtk-4.1.so.0";

void* library() {
    static void* handle = [] {
        void* opened = dlopen(LibraryName, RTLD_NOW | RTLD_LOCAL);
        if (!opened) {
            foundation::raiseError("WebKit", std::string("cannot load the web engine: ") + dlerror());
        }
        return opened;
    }();
    return handle;
}

} // namespace

void WebKitLibrary::preload() {
    g_idle_add_full(
        G_PRIORITY_LOW,
        [](gpointer) -> gboolean {
            std::thread([] {
                try {
                    library();
                } catch (const foundation::Error&) {
                }
            }).detach();
            return G_SOURCE_REMOVE;
        },
        nullptr, nullptr);
}

void* WebKitLibrary::symbol(const char* name) {
    // Looked up in the library and those it brings (the JavaScript engine's API).
    void* found = dlsym(library(), name);
    if (!found) {
        foundation::raiseError("WebKit", std::string("the web engine lacks ") + name);
    }
    return found;
}

} // namespace vantrel::webkit
