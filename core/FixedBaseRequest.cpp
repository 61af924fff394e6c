/*
 * Appends the method name straight to NetworkContext's base address, adding no query.
 */
#include "core/FixedBaseRequest.h"

#include "core/NetworkContext.h"

namespace vantrel::core {

std::string FixedBaseRequest::Url() const {
    return NetworkContext::BaseAddress() + MethodName();
}

} // namespace vantrel::core
