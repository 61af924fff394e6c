#include "platform/foundation/LazyLibrary.h"

#include "platform/foundation/Error.h"

#include <dlfcn.h>

#include <thread>
#include <utility>

namespace vantrel::foundation {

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
    void* found = dlsym(library, name);
    if (!found) {
        raiseError(category_, what_ + " lacks " + name);
    }
    return found;
}

void* LazyLibrary::Opening::open() {
    std::call_once(once, [this] {
        handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            failure = dlerror();
        }
    });
    return handle;
}

} // namespace vantrel::foundation
