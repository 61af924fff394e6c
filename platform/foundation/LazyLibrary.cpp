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

LazyLibrary::LazyLibrary(std::string file, std::string what, std::string category, Opening opening)
    : load_(std::make_shared<Load>()), what_(std::move(what)), category_(std::move(category)) {
    load_->file = std::move(file);
    load_->opening = opening;
}

void LazyLibrary::preload() {
    // Detached: a program that ends while it loads must not wait for it.
    std::thread([load = load_] { load->open(); }).detach();
}

void* LazyLibrary::symbol(const char* name) {
    void* library = load_->open();
    if (!library) {
        raiseError(category_, "cannot load " + what_ + ": " + load_->failure);
    }
    // Looked up in the library and in those it brings.
    void* found = nullptr;
    if (load_->opening == Opening::LoaderAlone) {
        found = dlsym(library, name);
    } else {
        gpointer symbol = nullptr;
        found = g_module_symbol(static_cast<GModule*>(library), name, &symbol) ? symbol : nullptr;
    }
    if (!found) {
        raiseError(category_, what_ + " lacks " + name);
    }
    return found;
}

void* LazyLibrary::Load::open() {
    std::call_once(once, [this] {
        if (opening == Opening::LoaderAlone) {
            // GModule opens the program's own module once, with the loader's
            // lock: opened here first, a later ask (GTK's start makes one)
            // does not wait for this load.
            static GModule* const program = g_module_open(nullptr, G_MODULE_BIND_LOCAL);
            (void)program;
            handle = dlopen(whereToFind(file).c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!handle) {
                const char* error = dlerror();
                failure = error ? error : "unknown error";
            }
            return;
        }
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
