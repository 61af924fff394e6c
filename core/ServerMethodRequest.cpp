/*
 * Gives the request the API base address for its method name.
 */
#include "core/ServerMethodRequest.h"

#include "core/ApiAddress.h"

namespace vantrel::core {

std::string ServerMethodRequest::Url() const {
    return ApiBaseAddress(MethodName());
}

} // namespace vantrel::core
