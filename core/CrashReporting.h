#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/Task.h"
#include "platform/reporting/ErrorReport.h"
#include "platform/reporting/ReportingClient.h"

#include <any>
#include <string>
#include <vector>

namespace vantrel::core {

// Turns an error into readable report lines (time, then message and stack of
// the error and of every error that caused it, indented by depth), and holds
// the pieces of a richer hookup of the reporting client that nothing starts.
class CrashReporting {
public:
    CrashReporting() = delete;

    static constexpr std::string_view HeaderTail = " - Vantrel exception report";
    static constexpr std::string_view Footer = "--- end of exception report ---";
    static constexpr std::string_view IndentUnit = "    ";
    static constexpr std::string_view MessageFormat = "{0}Message: {1}";
    static constexpr std::string_view StackFormat = "{0}Stack trace:\n{1}";
    static constexpr std::string_view ReportLineSeparator = "\n";
    static constexpr std::string_view AttachmentFormat = "Vantrel error attachment, made {0}";
    static constexpr std::string_view AttachmentFileName = "vantrel-attachment.txt";
    static const std::string_view CrashReportFormat;

    // Composes the report lines of the error and writes them to the diagnostic log.
    static void LogException(const foundation::Error& error);

    // The lines of the error at this depth, then those of its causes one level deeper.
    static void AppendExceptionLines(std::vector<std::string>& lines, const foundation::Error& error, int level);

    // The lines LogException composes, for callers that keep them.
    static std::vector<std::string> ExceptionReportLines(const foundation::Error& error);

    // Starts the reporting client and wires the callbacks below.
    static foundation::Task<void> StartAsync();

    // The process's unhandled-error event: logs errors of the system's error type.
    static void OnUnhandledException(const std::any& sender, const std::any& errorObject);

    // About to send a crash report: composes its twenty-five-field text and drops it.
    static void OnSendingErrorReport(const std::any& sender, const reporting::ErrorReport* report);

    // The twenty-five-field text of a crash report (absent report: empty fields).
    static std::string ComposeCrashReport(const reporting::ErrorReport* report);

    static std::vector<reporting::Attachment> GetErrorAttachments(const reporting::ErrorReport& report);
};

} // namespace vantrel::core
