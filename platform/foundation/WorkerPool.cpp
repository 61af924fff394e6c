#include "platform/foundation/WorkerPool.h"

#include "platform/foundation/UnhandledErrors.h"

#include <glib.h>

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

} // namespace

void WorkerPool::run(std::function<void()> work) {
    g_thread_pool_push(pool(), new std::function<void()>(std::move(work)), nullptr);
}

} // namespace vantrel::foundation
