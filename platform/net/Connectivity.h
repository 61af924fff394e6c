#pragma once

#include <optional>

namespace vantrel::net {

// Whether a usable network connection exists at this moment, asked afresh of
// GIO's network monitor at every call; nothing is cached.
class Connectivity {
public:
    static bool isConnected();

    // Test seam: a set value answers instead of the monitor; nullopt restores it.
    static void overrideForTesting(std::optional<bool> connected);
};

} // namespace vantrel::net
