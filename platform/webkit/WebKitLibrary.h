#pragma once

namespace vantrel::webkit {

// WebKitGTK, opened when first needed rather than with the program: it and
// the libraries it brings take longer to load than the window takes to
// start, and the first screen shows no web page. Its functions are called
// through WEBKIT_CALL, its types cast with WEBKIT_CAST, where its headers
// declare them.
class WebKitLibrary {
public:
    // Once the main loop is idle (the first screen drawn), opens the library
    // on a worker thread, so that the first web view finds it loaded. A
    // failure to open is left to that first use to raise.
    static void preload();
    // The library's function of that name, opening the library if need be.
    // Raises foundation::Error when either cannot be found.
    static void* symbol(const char* name);
};

} // namespace vantrel::webkit

#define WEBKIT_CALL(function)                                                                               \
    ([] {                                                                                                   \
        static const auto resolved =                                                                        \
            reinterpret_cast<decltype(&function)>(::vantrel::webkit::WebKitLibrary::symbol(#function));     \
        return resolved;                                                                                    \
    }())

#define WEBKIT_CAST(Type, getType, object) G_TYPE_CHECK_INSTANCE_CAST((object), WEBKIT_CALL(getType)(), Type)
