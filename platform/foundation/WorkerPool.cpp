#include "platform/foundation/WorkerPool.h"

#include "platform/foundation/UnhandledErrors.h"

#include <glib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <memory>

namespace vantrel::foundation {
namespace {

void runWork(gpointer data, gpointer) {
    std::unique_ptr<std::function<void()>> work(static_cast<std::function<void()>*>(data));
    try {
        (*work)();
    } catch (...) {
        UnhandledErrors::raise(std::current_exception());
    }
}

GThreadPool* pool() {
    static GThreadPool* shared = g_thread_pool_new(runWork, nullptr,
                                                   static_cast<gint>(g_get_num_processors()),
                                                   FALSE, nullptr);
    return shared;
}

void runLowered(gpointer data, gpointer) {
    // The lowest nice value still runs beside busy programs, where a thread
    // of the idle class would hardly run at all. The pool's thread is its
    // own (never lent to other pools), so it stays lowered.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
    runWork(data, nullptr);
}

GThreadPool* backgroundPool() {
    static GThreadPool* shared = g_thread_pool_new(runLowered, nullptr, 1, TRUE, nullptr);
    return shared;
}

} // namespace

void WorkerPool::runInBackground(std::function<void()> work) {
    g_thread_pool_push(backgroundPool(), new std::function<void()>(std::move(work)), nullptr);
}

void WorkerPool::run(std::function<void()> work) {
    g_thread_pool_push(pool(), new std::function<void()>(std::move(work)), nullptr);
}

} // namespace vantrel::foundation
