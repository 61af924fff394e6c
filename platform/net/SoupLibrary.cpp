#include "platform/net/SoupLibrary.h"

namespace vantrel::net {

foundation::LazyLibrary& SoupLibrary::library() {
    static foundation::LazyLibrary http("libsoup-3.0.so.0", "the HTTP library", "net");
    return http;
}

} // namespace vantrel::net
