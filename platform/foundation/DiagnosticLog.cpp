#include "platform/foundation/DiagnosticLog.h"

#include <cstdio>
#include <mutex>

namespace vantrel::foundation {
namespace {

std::mutex sinkMutex;
DiagnosticLog::Sink& currentSink() {
    static DiagnosticLog::Sink sink;
    return sink;
}

} // namespace

void DiagnosticLog::write(std::string_view line) {
    // Workers log too, so the sink is guarded; the lock is held only for the write.
    std::lock_guard lock(sinkMutex);
    if (currentSink()) {
        currentSink()(line);
        return;
    }
    std::fprintf(stderr, "vantrel: %.*s\n", static_cast<int>(line.size()), line.data());
}

DiagnosticLog::Sink DiagnosticLog::setSink(Sink sink) {
    std::lock_guard lock(sinkMutex);
    Sink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

std::string DiagnosticLog::address(std::string_view uri) {
    return std::string(uri.substr(0, uri.find_first_of("?#")));
}

} // namespace vantrel::foundation
