#pragma once

#include <exception>
#include <functional>

namespace vantrel::foundation {

class Error;

// The process's unhandled-error event: errors that no caller can receive (a
// fire-and-forget task that failed, a worker that threw) are raised here.
// Subscribers run on the main thread; with none subscribed, the error is
// written to the diagnostic log so that it is never lost silently.
class UnhandledErrors {
public:
    using Handler = std::function<void(const Error&)>;

    // Returns a token for unsubscribe.
    static int subscribe(Handler handler);
    static void unsubscribe(int token);

    // Callable from any thread.
    static void raise(const std::exception_ptr& error);
};

} // namespace vantrel::foundation
