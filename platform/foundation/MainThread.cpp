#include "platform/foundation/MainThread.h"

#include <glib.h>

#include <thread>

namespace vantrel::foundation {
namespace {

// Static initialisation runs on the thread that loads the program, which is the
// thread that will run main() and the loop.
const std::thread::id mainThreadId = std::this_thread::get_id();

gboolean runOnce(gpointer data) {
    (*static_cast<std::function<void()>*>(data))();
    return G_SOURCE_REMOVE;
}

void destroyAction(gpointer data) {
    delete static_cast<std::function<void()>*>(data);
}

} // namespace

bool MainThread::isCurrent() {
    return std::this_thread::get_id() == mainThreadId;
}

void MainThread::invoke(std::function<void()> action) {
    GSource* source = g_idle_source_new();
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    g_source_set_callback(source, runOnce, new std::function<void()>(std::move(action)), destroyAction);
    g_source_attach(source, g_main_context_default());
    g_source_unref(source);
}

} // namespace vantrel::foundation
