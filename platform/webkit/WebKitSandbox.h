#pragma once

namespace vantrel::webkit {

// Whether the engine can start the sandbox its web processes run in. The
// engine starts it from inside the app's own process, and when it fails
// there it ends that process at once (a fatal error, not one a caller can
// catch). So what would make it fail is checked before the first web
// process is asked for. Main thread only.
class WebKitSandbox {
public:
    // Raises an Error (category "WebKit") that says why, when the sandbox
    // cannot start here.
    static void ensureItCanStart();
};

} // namespace vantrel::webkit
