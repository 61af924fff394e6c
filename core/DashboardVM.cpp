#include "core/DashboardVM.h"

#include "core/ConnectionInfo.h"
#include "core/CoreConstants.h"
#include "platform/foundation/Format.h"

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

std::string DashboardVM::ComposeAddress(const Text& path) {
    return foundation::FormatString(constants::PageAddressFormat,
                                    {TextOrEmpty(ConnectionInfo::Protocol()), TextOrEmpty(ConnectionInfo::Server()),
                                     ConnectionInfo::PageSuffix(), TextOrEmpty(path)});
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
