#pragma once

#include <functional>
#include <optional>
#include <string>

namespace vantrel::testing {

// A condition that every test of a binary needs from the machine. When a
// check gives a reason, the binary runs none of its tests and says
// "[  SKIPPED ]" with the reason, which CTest counts as skipped.
class SkipWhole {
public:
    using Check = std::function<std::optional<std::string>()>;

    // For static registration: returns true.
    static bool unless(Check check);
    // The first reason given, if any.
    static std::optional<std::string> reason();
};

} // namespace vantrel::testing
