#pragma once

#include "platform/foundation/Error.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace vantrel::reporting {

enum class Feature { UsageEvents, Crashes };

struct Attachment {
    std::string fileName;
    std::string text;
};

// The crash and usage reporting client. Started once with the application key
// and its features; after that, tracked errors are spooled as one JSON file
// each under $XDG_STATE_HOME/vantrel/reports/ and, when an endpoint is
// configured, POSTed there too (a failed upload keeps the spooled file).
// With the crash feature on, the process's unhandled errors are tracked too.
class ReportingClient {
public:
    static void start(const std::string& appKey, const std::vector<Feature>& features);
    static bool isStarted();

    // Spools (and uploads) one report: time, error category, message, stack
    // trace, the chain of inner errors, the properties and the attachments.
    // Works before start too, so that no error is lost; it then only spools.
    static void trackError(const foundation::Error& error,
                           const std::map<std::string, std::string>& properties = {},
                           const std::vector<Attachment>& attachments = {});

    static std::filesystem::path spoolDirectory();

    // Tests: forget the start, so that each test starts the client itself.
    static void resetForTesting();
};

} // namespace vantrel::reporting
