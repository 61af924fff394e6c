#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::testing {

// Runs a program to its end and collects what it wrote: the way to see what a
// later run of the app finds, or how the stores fail in another environment.
class ChildProcess {
public:
    struct Result {
        int exitCode = -1;
        std::string out;
        std::string err;
    };

    // The program is looked up on PATH. The child gets this process's
    // environment with the given changes (an absent value unsets the variable).
    static Result run(const std::vector<std::string>& argv,
                      const std::map<std::string, std::optional<std::string>>& environment = {});

    // The store_probe helper built next to the tests.
    static std::string probe() { return STORE_PROBE_PATH; }
};

} // namespace vantrel::testing
