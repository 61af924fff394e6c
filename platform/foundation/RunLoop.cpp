#include "platform/foundation/RunLoop.h"

#include <glib.h>

#include <vector>

namespace vantrel::foundation {
namespace {

// Nested runs are possible (a test that runs the loop inside a callback), so
// each run has its own GMainLoop and quit() ends the innermost.
std::vector<GMainLoop*>& loops() {
    static std::vector<GMainLoop*> running;
    return running;
}

} // namespace

void RunLoop::run() {
    GMainLoop* loop = g_main_loop_new(g_main_context_default(), FALSE);
    loops().push_back(loop);
    g_main_loop_run(loop);
    loops().pop_back();
    g_main_loop_unref(loop);
}

void RunLoop::quit() {
    if (!loops().empty()) {
        g_main_loop_quit(loops().back());
    }
}

bool RunLoop::isRunning() {
    return !loops().empty();
}

bool RunLoop::runUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    // A periodic wake-up keeps the blocking iteration from sleeping past the deadline.
    guint wake = g_timeout_add(5, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
    bool held = condition();
    while (!held && std::chrono::steady_clock::now() < deadline) {
        g_main_context_iteration(g_main_context_default(), TRUE);
        held = condition();
    }
    g_source_remove(wake);
    return held;
}

void RunLoop::drain() {
    while (g_main_context_iteration(g_main_context_default(), FALSE)) {
    }
}

} // namespace vantrel::foundation
