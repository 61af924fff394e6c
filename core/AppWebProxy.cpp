/*
 * The text constructor parses the address and hands it to the pointer constructor, which raises
 * foundation::Error when it receives no address.
 */
#include "core/AppWebProxy.h"

#include "platform/foundation/Error.h"

namespace vantrel::core {

AppWebProxy::AppWebProxy(const std::string& address) : AppWebProxy(foundation::NSURL::URLWithString(address)) {}

AppWebProxy::AppWebProxy(std::shared_ptr<foundation::NSURL> address) : address_(std::move(address)) {
    // Both constructors pass through this check, so an unparsed text and a null pointer are
    // refused the same way.
    if (!address_) {
        foundation::raiseError("proxy", "the proxy address is not an absolute address");
    }
}

} // namespace vantrel::core
