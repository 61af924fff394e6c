/*
 * Collects handlers for errors nobody can receive and hands each raised error to them on the main
 * thread, or to the diagnostic log when none are subscribed. A raise from a worker is converted to
 * an Error on that worker, then posted to the main thread, so the handler map is read and changed
 * there alone.
 */
#include "platform/foundation/UnhandledErrors.h"

#include "platform/foundation/DiagnosticLog.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/MainThread.h"

#include <map>

namespace vantrel::foundation {
namespace {

// Touched on the main thread only.
std::map<int, UnhandledErrors::Handler>& handlers() {
    static std::map<int, UnhandledErrors::Handler> all;
    return all;
}
// Tokens start at 1 and only grow, so the map runs handlers in the order they subscribed.
int nextToken = 1;

void deliver(const Error& error) {
    if (handlers().empty()) {
        DiagnosticLog::write("unhandled error: " + error.category() + ": " +
                             error.message().value_or("(no message)"));
        return;
    }
    // Copy first: a handler may unsubscribe while we go through them.
    auto current = handlers();
    for (auto& [token, handler] : current) {
        handler(error);
    }
}

} // namespace

int UnhandledErrors::subscribe(Handler handler) {
    int token = nextToken++;
    handlers().emplace(token, std::move(handler));
    return token;
}

void UnhandledErrors::unsubscribe(int token) {
    handlers().erase(token);
}

void UnhandledErrors::raise(const std::exception_ptr& error) {
    Error converted = Error::fromException(error);
    if (MainThread::isCurrent()) {
        deliver(converted);
    } else {
        MainThread::invoke([converted] { deliver(converted); });
    }
}

} // namespace vantrel::foundation
