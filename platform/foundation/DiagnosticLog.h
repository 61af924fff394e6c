#pragma once

#include <functional>
#include <string_view>

namespace vantrel::foundation {

// The diagnostic log: one line per call, on standard error. Never a secret.
// Tests replace the sink to read what was written.
class DiagnosticLog {
public:
    using Sink = std::function<void(std::string_view line)>;

    static void write(std::string_view line);
    // Returns the sink that was in place; an empty sink restores standard error.
    static Sink setSink(Sink sink);
};

} // namespace vantrel::foundation
