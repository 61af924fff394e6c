#include "platform/foundation/LazyLibrary.h"

#include "platform/foundation/Error.h"

#include <dlfcn.h>
#include <gmodule.h>

#include <thread>
#include <utility>

namespace vantrel::foundation {
namespace {

// A bare name is looked for beside GLib's own libraries, never elsewhere:
// GModule would first take it as a file of the current directory.
std::string whereToFind(const std::string& file) {
    if (file.find('/') != std::string::npos) {
        return file;
    }
    Dl_info glib{};
    if (!dladdr(reinterpret_cast<void*>(&g_module_open), &glib) || !glib.dli_fname) {
        return file;
    }
    std::string folder(glib.dli_fname);
    folder.resize(folder.rfind('/') + 1);
    return folder + file;
}

} // namespace

LazyLibrary::LazyLibrary(std::string file, std::string what, std::string category)
    : opening_(std::make_shared<Opening>()), what_(std::move(what)), category_(std::move(category)) {
    opening_->file = std::move(file);
}

void LazyLibrary::preload() {
    // Detached: a program that ends while it loads must not wait for it.
    std::thread([opening = opening_] { opening->open(); }).detach();
}

void* LazyLibrary::symbol(const char* name) {
    void* library = opening_->open();
    if (!library) {
        raiseError(category_, "cannot load " + what_ + ": " + opening_->failure);
    }
    // Looked up in the library and in those it brings.
    gpointer found = nullptr;
    if (!g_module_symbol(static_cast<GModule*>(library), name, &found) || !found) {
        raiseError(category_, what_ + " lacks " + name);
    }
    return found;
}

void* LazyLibrary::Opening::open() {
    std::call_once(once, [this] {
        // Through GModule, which takes its own lock before the loader's: a
        // library whose constructor opens a module itself (the HTTP library's
        // does) would otherwise wait, holding the loader's lock, for GModule's
        // lock, held by another thread that waits for the loader's to open a
        // module of its own.
        handle = g_module_open(whereToFind(file).c_str(), G_MODULE_BIND_LOCAL);
        if (!handle) {
            failure = g_module_error();
        }
    });
    return handle;
}

} // namespace vantrel::foundation
