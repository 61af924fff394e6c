#pragma once

#include "core/Text.h"

#include <memory>

namespace vantrel::core {

// The six values of the running connection, as given.
struct ConnectionValues {
    Text login, password, server, suffixA, suffixB, protocol;
};

// The network context's client, cookies, login and shared cookie.
struct NetworkState;

// The core's process state, in one object that tests, the screens tool and
// the benchmarks replace whole, so that each starts from a fresh process: the
// running connection (unset) and the network context (built at first use).
struct CoreEnvironment {
    ConnectionValues connection;
    std::shared_ptr<NetworkState> network;

    // Main thread only, like the connection and the network context.
    static CoreEnvironment& current();
    static void replace(CoreEnvironment environment);
};

} // namespace vantrel::core
