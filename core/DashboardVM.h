#pragma once

#include "core/TabPageVM.h"
#include "platform/foundation/NSURL.h"
#include "platform/foundation/NSURLRequest.h"

#include <memory>

namespace vantrel::core {

// One web dashboard page: its title, its path (the key) and its address,
// composed once from the connection values of the moment it is made.
class DashboardVM : public TabPageVM {
public:
    DashboardVM(Text title, Text path);
    DashboardVM(std::shared_ptr<foundation::NSURL> request, Text title, Text key);

    void SetTitle(Text title) override { title_ = std::move(title); }
    Text Title() const override { return title_; }
    void SetKey(Text key) override { key_ = std::move(key); }
    Text Key() const override { return key_; }

    // The page's address; none when the address text could not be parsed.
    const std::shared_ptr<foundation::NSURL>& Request() const { return request_; }

    // A new request for the address, with the platform's default cache policy
    // and time-out. Raises foundation::Error when there is no address.
    std::shared_ptr<foundation::NSURLRequest> CurrentRequest() const;

    // Releases the address, then drops the callbacks.
    void Cleanup() override;

    // The page address: PageAddressFormat filled with protocol, server, page suffix and path.
    static std::string ComposeAddress(const Text& path);

private:
    Text title_;
    Text key_;
    std::shared_ptr<foundation::NSURL> request_;
};

} // namespace vantrel::core
