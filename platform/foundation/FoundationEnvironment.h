#pragma once

#include <chrono>
#include <optional>

namespace vantrel::foundation {

// What foundation takes from its surroundings, in one object that tests, the
// screens tool and the benchmarks replace whole: the time the clock reads.
struct FoundationEnvironment {
    // The time every Clock reading gives while set; the system clock otherwise.
    std::optional<std::chrono::system_clock::time_point> fixedTime;

    // The process's environment (the system clock) until replaced. Read from
    // any thread: the clock is.
    static FoundationEnvironment current();
    static void replace(FoundationEnvironment environment);
};

} // namespace vantrel::foundation
