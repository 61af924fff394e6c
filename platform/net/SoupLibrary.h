#pragma once

#include "platform/foundation/LazyLibrary.h"

namespace vantrel::net {

// The HTTP library, opened when first needed rather than with the program:
// it and the libraries it brings (Kerberos, SQLite, the public suffix list,
// HTTP/2) are mapped and relocated before main, and nothing before a sign-in
// speaks HTTP (the connectivity check is GIO's). Its functions are called
// through SOUP_CALL, where its headers declare them; its type-cast macros
// would name its functions directly, so its objects are cast plainly.
class SoupLibrary {
public:
    // Opens the library on a worker thread, so that the first request finds
    // it loaded. A failure to open is left to that first use to raise.
    static void preload() { library().preload(); }
    static foundation::LazyLibrary& library();
};

} // namespace vantrel::net

#define SOUP_CALL(function) LAZY_CALL(::vantrel::net::SoupLibrary::library(), function)
