#pragma once

#include "platform/foundation/LazyLibrary.h"

namespace vantrel::webkit {

// WebKitGTK, opened when first needed rather than with the program: it and
// the libraries it brings take longer to load than the window takes to
// start, and the first screen shows no web page. Its functions (and those of
// the JavaScript engine's API it brings) are called through WEBKIT_CALL, its
// types cast with WEBKIT_CAST, where its headers declare them.
class WebKitLibrary {
public:
    // Opens the library on a worker thread, so that the first web view finds
    // it loaded. A failure to open is left to that first use to raise.
    static void preload() { library().preload(); }
    static foundation::LazyLibrary& library();
};

} // namespace vantrel::webkit

#define WEBKIT_CALL(function) LAZY_CALL(::vantrel::webkit::WebKitLibrary::library(), function)

#define WEBKIT_CAST(Type, getType, object) G_TYPE_CHECK_INSTANCE_CAST((object), WEBKIT_CALL(getType)(), Type)
