#include "platform/net/SoupLibrary.h"

namespace vantrel::net {

foundation::LazyLibrary& SoupLibrary::library() {
    // Never destroyed: sessions released as the program ends still call it.
    static auto* http = new foundation::LazyLibrary("libsoup-3.0.so.0", "the HTTP library", "net");
    return *http;
}

} // namespace vantrel::net
