/*
 * Makes a task that a one-shot GLib timeout on the default main context completes. The timeout
 * source owns the completion source and deletes it once the source is removed.
 */
#include "platform/foundation/Delay.h"

#include <glib.h>

namespace vantrel::foundation {
namespace {

gboolean elapsed(gpointer data) {
    static_cast<TaskCompletionSource<void>*>(data)->setResult();
    return G_SOURCE_REMOVE;
}

void release(gpointer data) {
    delete static_cast<TaskCompletionSource<void>*>(data);
}

} // namespace

Task<void> delay(std::chrono::milliseconds duration) {
    auto* source = new TaskCompletionSource<void>();
    // Taken before attaching, because once the source is attached the main loop may fire it and
    // delete the completion source.
    Task<void> task = source->task();
    GSource* timeout = g_timeout_source_new(static_cast<guint>(duration.count()));
    g_source_set_callback(timeout, elapsed, source, release);
    g_source_attach(timeout, g_main_context_default());
    g_source_unref(timeout);
    return task;
}

} // namespace vantrel::foundation
