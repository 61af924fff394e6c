#include "platform/webkit/WebKitLibrary.h"

namespace vantrel::webkit {

foundation::LazyLibrary& WebKitLibrary::library() {
    // Never destroyed: web views released as the program ends still call it.
    static auto* engine = new foundation::LazyLibrary("libwebkit2gtk-4.1.so.0", "the web engine", "WebKit");
    return *engine;
}

} // namespace vantrel::webkit
