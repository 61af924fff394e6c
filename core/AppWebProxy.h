#pragma once

#include "platform/foundation/NSURL.h"

#include <memory>
#include <string>

namespace vantrel::core {

struct NetworkCredential {
    std::string UserName;
    std::string Password;
    std::string Domain;
};

// A web proxy for the HTTP client: the same proxy for every destination, no
// host bypassed. Nothing in the app turns it on.
class AppWebProxy {
public:
    // Raises foundation::Error when the text is not an absolute address.
    explicit AppWebProxy(const std::string& address);
    explicit AppWebProxy(std::shared_ptr<foundation::NSURL> address);

    const std::shared_ptr<foundation::NSURL>& Address() const { return address_; }

    NetworkCredential Credentials;

    std::shared_ptr<foundation::NSURL> GetProxy(const std::shared_ptr<foundation::NSURL>&) const { return address_; }
    bool IsBypassed(const std::string&) const { return false; }

private:
    std::shared_ptr<foundation::NSURL> address_;
};

} // namespace vantrel::core
