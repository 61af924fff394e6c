#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/Task.h"
#include "platform/reporting/ErrorReport.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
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
// Used on the main thread: uploads run and complete there. Its state is the
// ReportingEnvironment's, which tests replace.
class ReportingClient {
public:
    static void start(const std::string& appKey, const std::vector<Feature>& features);
    static bool isStarted();

    // Spools (and uploads) one report: time, error category, message, stack
    // trace, the chain of inner errors, the properties and the attachments.
    // Works before start too, so that no error is lost; it then only spools.
    // Never raises: a report that cannot be written is logged instead.
    static void trackError(const foundation::Error& error,
                           const std::map<std::string, std::string>& properties = {},
                           const std::vector<Attachment>& attachments = {});

    static std::filesystem::path spoolDirectory();

    // --- The crash pipeline: with the crash feature on, an unhandled error
    // becomes a crash report (identifier, times, details of the failure and of
    // the machine); the attachment callback adds its attachments, the
    // sending-report subscribers see it, then it is spooled (and uploaded)
    // like any tracked error, marked as a crash.

    // Switches tracking on or off (on at start); completes once the switch holds.
    static foundation::Task<void> setEnabledAsync(bool enabled);
    static bool isEnabled();

    using AttachmentsCallback = std::function<std::vector<Attachment>(const ErrorReport&)>;
    static void setErrorAttachmentsCallback(AttachmentsCallback callback);

    using SendingReportHandler = std::function<void(const ErrorReport*)>;
    static int subscribeSendingErrorReport(SendingReportHandler handler);
    static void unsubscribeSendingErrorReport(int token);

    // Whether the spool holds a crash report written before this process started.
    static foundation::Task<bool> hasCrashedInLastSessionAsync();

    // Turns an error into the crash report the pipeline sends.
    static ErrorReport makeCrashReport(const foundation::Error& error);

private:
    static void trackCrash(const foundation::Error& error);
    static void spool(const std::string& kind, const foundation::Error& error,
                      const std::map<std::string, std::string>& properties, const std::vector<Attachment>& attachments);
};

} // namespace vantrel::reporting
