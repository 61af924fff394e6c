#include "platform/webkit/WebKitLibrary.h"

namespace vantrel::webkit {

foundation::LazyLibrary& WebKitLibrary::library() {
    static foundation::LazyLibrary engine("libwebkit2gtk-4.1.so.0", "the web engine", "WebKit");
    return engine;
}

} // namespace vantrel::webkit
