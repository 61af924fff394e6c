#include "platform/foundation/LazyLibrary.h"

#include "platform/foundation/Error.h"

#include <dlfcn.h>

#include <thread>
#include <utility>

namespace vantrel::foundation {

LazyLibrary::LazyLibrary(std::string file, std::string what, std::string category)
    : file_(std::move(file)), what_(std::move(what)), category_(std::move(category)) {}

void LazyLibrary::preload() {
    // Detached: a program that ends while it loads must not wait for it.
    std::thread([this] { handle(); }).detach();
}

void* LazyLibrary::symbol(const char* name) {
    void* library = handle();
    if (!library) {
        raiseError(category_, "cannot load " + what_ + ": " + failure_);
    }
    // Looked up in the library and in those it brings.
    void* found = dlsym(library, name);
    if (!found) {
        raiseError(category_, what_ + " lacks " + name);
    }
    return found;
}

void* LazyLibrary::handle() {
    std::call_once(opening_, [this] {
        handle_ = dlopen(file_.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle_) {
            failure_ = dlerror();
        }
    });
    return handle_;
}

} // namespace vantrel::foundation
