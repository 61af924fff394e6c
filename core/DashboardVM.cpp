#include "core/DashboardVM.h"

#include "core/ConnectionInfo.h"
#include "core/CoreConstants.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/UriBuilder.h"

namespace vantrel::core {

DashboardVM::DashboardVM(Text title, Text path) {
    request_ = foundation::NSURL::URLWithString(ComposeAddress(path));
    SetTitle(std::move(title));
    SetKey(std::move(path));
}

DashboardVM::DashboardVM(std::shared_ptr<foundation::NSURL> request, Text title, Text key)
    : request_(std::move(request)) {
    SetTitle(std::move(title));
    SetKey(std::move(key));
}

// The host goes through IDNA, the suffix and the page path are encoded as
// paths; a server that names no host stays as typed, and the address then
// fails to parse.
std::string DashboardVM::ComposeAddress(const Text& path) {
    const std::string server = TextOrEmpty(ConnectionInfo::Server());
    return foundation::FormatString(
        constants::PageAddressFormat,
        {TextOrEmpty(ConnectionInfo::Protocol()), foundation::UriBuilder::encodeServer(server).value_or(server),
         foundation::UriBuilder::encodePath(ConnectionInfo::PageSuffix()),
         foundation::UriBuilder::encodePath(TextOrEmpty(path))});
}

std::shared_ptr<foundation::NSURLRequest> DashboardVM::CurrentRequest() const {
    return foundation::NSURLRequest::requestWithURL(request_);
}

void DashboardVM::Cleanup() {
    if (request_) {
        request_->dispose();
    }
    request_ = nullptr;
    ViewModelBase::Cleanup();
}

} // namespace vantrel::core
