/*
 * Holds the single process-wide NetEnvironment in a function-local static, which replace
 * overwrites whole and current reads.
 */
#include "platform/net/NetEnvironment.h"

namespace vantrel::net {
namespace {

NetEnvironment& chosen() {
    static NetEnvironment environment;
    return environment;
}

} // namespace

const NetEnvironment& NetEnvironment::current() {
    return chosen();
}

void NetEnvironment::replace(NetEnvironment environment) {
    chosen() = std::move(environment);
}

} // namespace vantrel::net
