#pragma once

#include <optional>

namespace vantrel::net {

// What the network layer takes from its surroundings, in one object that
// tests, the screens tool and the benchmarks replace whole: whether the
// machine is online.
struct NetEnvironment {
    // While set, the answer of Connectivity's questions instead of the
    // machine's monitor and routes.
    std::optional<bool> connected;

    // The machine's own answers until replaced. Main thread only.
    static const NetEnvironment& current();
    static void replace(NetEnvironment environment);
};

} // namespace vantrel::net
