// A library whose constructor opens a module through GModule, as the HTTP
// library's does, after a pause that lets another thread start opening one of
// its own while this library is still being loaded.
#include <gmodule.h>

#include <chrono>
#include <thread>

namespace {

__attribute__((constructor)) void openAModuleWhileLoading() {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    if (GModule* program = g_module_open(nullptr, G_MODULE_BIND_LOCAL)) {
        g_module_close(program);
    }
}

} // namespace

extern "C" int vantrel_module_opening_loaded() {
    return 1;
}
