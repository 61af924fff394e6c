#pragma once

#include <memory>
#include <mutex>
#include <string>

namespace vantrel::foundation {

// A shared library opened when first needed rather than with the program:
// every library the program links is mapped and relocated before main, and
// the first screen waits for all of them, while many are needed only later or
// only on a worker thread. Its functions are called through LAZY_CALL, where
// its headers declare them. Any thread. A program's own libraries are made
// with new and never destroyed: objects released as it ends still call them.
class LazyLibrary {
public:
    // `file` as the loader finds it (its soname); `what` names it in errors,
    // which are raised under `category`.
    LazyLibrary(std::string file, std::string what, std::string category);
    LazyLibrary(const LazyLibrary&) = delete;
    LazyLibrary& operator=(const LazyLibrary&) = delete;

    // Opens it on a worker thread, so that its first use finds it open. A
    // failure to open is left to that use to raise. The worker holds what it
    // opens on its own, so the library may go away before it ends.
    void preload();
    // The function of that name, opening the library if need be. Raises
    // foundation::Error when either cannot be found.
    void* symbol(const char* name);

private:
    // Shared with a preloading worker, which a program's end or the
    // library's going away does not wait for.
    struct Opening {
        std::string file;
        std::once_flag once;
        void* handle = nullptr;
        std::string failure;
        void* open();
    };

    std::shared_ptr<Opening> opening_;
    std::string what_;
    std::string category_;
};

} // namespace vantrel::foundation

// The function of the library (an expression naming a LazyLibrary), looked up
// once per call site.
#define LAZY_CALL(library, function)                                                                        \
    ([] {                                                                                                   \
        static const auto resolved = reinterpret_cast<decltype(&function)>((library).symbol(#function));    \
        return resolved;                                                                                    \
    }())
