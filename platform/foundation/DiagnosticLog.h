#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vantrel::foundation {

// The diagnostic log: one line per call, on standard error. Never a secret.
// Tests replace the sink to read what was written.
class DiagnosticLog {
public:
    using Sink = std::function<void(std::string_view line)>;

    static void write(std::string_view line);
    // An address as a line may show it: without its query and fragment,
    // which may carry a token.
    static std::string address(std::string_view uri);
    // Returns the sink that was in place; an empty sink restores standard error.
    static Sink setSink(Sink sink);
};

} // namespace vantrel::foundation
