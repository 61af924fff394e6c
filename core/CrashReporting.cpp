/*
 * Formats errors into report lines and wires a reporting client. ExceptionReportLines puts a
 * timestamped header first, then AppendExceptionLines walks the error and its chain of inner
 * errors, indenting each cause one level deeper, and the footer comes last. LogException writes
 * those lines to the diagnostic log one by one. StartAsync starts and enables the client, then
 * registers the attachment callback, the send hook and the unhandled-error hook.
 * ComposeCrashReport fills a twenty-five-placeholder format from a report, its details and its
 * device, leaving the fields of any absent part empty.
 */
#include "core/CrashReporting.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/DiagnosticLog.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/UnhandledErrors.h"
#include "platform/store/BuildSettingKeys.h"
#include "platform/store/BuildSettings.h"

namespace vantrel::core {

// Placeholders 0 to 23 take the report fields in the order ComposeCrashReport passes them; 24
// takes the joined exception lines.
const std::string_view CrashReporting::CrashReportFormat =
    "Report {0}\n"
    "Started: {1}\nFailed: {2}\n"
    "Process: {3} {4}\nError: {5}: {6}\nThread: {7}\n"
    "SDK: {8} {9}\nDevice: {10} ({11})\nSystem: {12} {13} build {14}\nLocale: {15}\nTime zone offset: {16}\n"
    "Screen: {17}\nApp: {18} build {19} ({20})\nCarrier: {21} {22}\nAPI level: {23}\n"
    "{24}";

namespace {

// The current local date and time followed by HeaderTail, so every report starts with the moment
// it was composed.
std::string header() {
    return foundation::Clock::localDateTimeText() + std::string(CrashReporting::HeaderTail);
}

// IndentUnit repeated level times: level 2 gives eight spaces, and zero or a negative level gives
// empty text.
std::string indentation(int level) {
    std::string text;
    for (int i = 0; i < level; ++i) {
        text += CrashReporting::IndentUnit;
    }
    return text;
}

// Puts the separator only between lines: three lines give two separators and no trailing one, and
// an empty list gives empty text.
std::string join(const std::vector<std::string>& lines, std::string_view separator) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            text += separator;
        }
        text += lines[i];
    }
    return text;
}

// Absent gives empty text, strings pass through, and numbers go through std::to_string, so 42
// becomes "42".
template <typename Value>
std::string textOf(const std::optional<Value>& value) {
    if (!value) {
        return std::string();
    }
    if constexpr (std::is_same_v<Value, std::string>) {
        return *value;
    } else {
        return std::to_string(*value);
    }
}

} // namespace

// Message, then stack, each skipped when the error lacks it; recursion follows inner errors with
// no depth limit, so a chain of three is indented by zero, four and eight spaces.
void CrashReporting::AppendExceptionLines(std::vector<std::string>& lines, const foundation::Error& error,
                                          int level) {
    std::string indent = indentation(level);
    if (error.message()) {
        lines.push_back(foundation::FormatString(MessageFormat, {indent, *error.message()}));
    }
    if (error.stackTrace()) {
        lines.push_back(foundation::FormatString(StackFormat, {indent, *error.stackTrace()}));
    }
    if (error.inner()) {
        AppendExceptionLines(lines, *error.inner(), level + 1);
    }
}

// The header always comes first and the footer last, even when the error has neither a message nor
// a stack.
std::vector<std::string> CrashReporting::ExceptionReportLines(const foundation::Error& error) {
    std::vector<std::string> lines;
    lines.push_back(header());
    AppendExceptionLines(lines, error, 0);
    lines.emplace_back(Footer);
    return lines;
}

void CrashReporting::LogException(const foundation::Error& error) {
    for (const auto& line : ExceptionReportLines(error)) {
        foundation::DiagnosticLog::write(line);
    }
}

// Enabling is awaited before any callback is set, and the last-session crash check is awaited, its
// result not kept, before the unhandled-error hook is subscribed.
foundation::Task<void> CrashReporting::StartAsync() {
    reporting::ReportingClient::start(store::BuildSettings::get(std::string(store::settings::ReportingAppKey)),
                                      {reporting::Feature::UsageEvents, reporting::Feature::Crashes});
    co_await reporting::ReportingClient::setEnabledAsync(true);
    reporting::ReportingClient::setErrorAttachmentsCallback(&GetErrorAttachments);
    reporting::ReportingClient::subscribeSendingErrorReport(
        [](const reporting::ErrorReport* report) { OnSendingErrorReport(std::any(), report); });
    co_await reporting::ReportingClient::hasCrashedInLastSessionAsync();
    foundation::UnhandledErrors::subscribe(
        [](const foundation::Error& error) { OnUnhandledException(std::any(), std::any(error)); });
}

// Only a payload holding a foundation::Error is logged; any other payload is passed over without a
// word.
void CrashReporting::OnUnhandledException(const std::any&, const std::any& errorObject) {
    if (const auto* error = std::any_cast<foundation::Error>(&errorObject)) {
        LogException(*error);
    }
}

// The header goes in always; the exception lines and footer only when the report carries an error,
// and a null report gives all twenty-four fields empty.
std::string CrashReporting::ComposeCrashReport(const reporting::ErrorReport* report) {
    std::vector<std::string> lines{header()};
    if (report && report->error) {
        AppendExceptionLines(lines, *report->error, 0);
        lines.emplace_back(Footer);
    }
    // Details and device are taken as pointers that stay null when the part is absent, so the
    // lambdas below yield nullopt instead of reading them.
    const reporting::CrashDetails* details = report && report->details ? &*report->details : nullptr;
    const reporting::DeviceDescription* device = report && report->device ? &*report->device : nullptr;
    // Each lambda reads one member through a pointer-to-member such as &R::id and wraps it in an
    // optional, which textOf turns into text or an empty field.
    auto fromReport = [&](auto member) { return report ? std::optional(report->*member) : std::nullopt; };
    auto fromDetails = [&](auto member) { return details ? std::optional(details->*member) : std::nullopt; };
    auto fromDevice = [&](auto member) { return device ? std::optional(device->*member) : std::nullopt; };
    using D = reporting::DeviceDescription;
    using C = reporting::CrashDetails;
    using R = reporting::ErrorReport;
    return foundation::FormatString(
        CrashReportFormat,
        {
            textOf(fromReport(&R::id)),
            textOf(fromReport(&R::appStartTime)),
            textOf(fromReport(&R::appErrorTime)),
            textOf(fromDetails(&C::processId)),
            textOf(fromDetails(&C::processName)),
            textOf(fromDetails(&C::errorCategory)),
            textOf(fromDetails(&C::errorMessage)),
            textOf(fromDetails(&C::threadName)),
            textOf(fromDevice(&D::sdkName)),
            textOf(fromDevice(&D::sdkVersion)),
            textOf(fromDevice(&D::model)),
            textOf(fromDevice(&D::oemName)),
            textOf(fromDevice(&D::osName)),
            textOf(fromDevice(&D::osVersion)),
            textOf(fromDevice(&D::osBuild)),
            textOf(fromDevice(&D::locale)),
            device && device->timeZoneOffsetMinutes ? std::to_string(*device->timeZoneOffsetMinutes) : std::string(),
            textOf(fromDevice(&D::screenSize)),
            textOf(fromDevice(&D::appVersion)),
            textOf(fromDevice(&D::appBuild)),
            textOf(fromDevice(&D::appNamespace)),
            textOf(fromDevice(&D::carrierName)),
            textOf(fromDevice(&D::carrierCountry)),
            textOf(fromDevice(&D::osApiLevel)),
            join(lines, ReportLineSeparator),
        });
}

void CrashReporting::OnSendingErrorReport(const std::any&, const reporting::ErrorReport* report) {
    // Composed and dropped: the client sends its own report data.
    (void)ComposeCrashReport(report);
}

// Returns one attachment: the fixed file name and AttachmentFormat filled with the current local
// time; the report itself is not read.
std::vector<reporting::Attachment> CrashReporting::GetErrorAttachments(const reporting::ErrorReport&) {
    return {{std::string(AttachmentFileName),
             foundation::FormatString(AttachmentFormat, {foundation::Clock::localDateTimeText()})}};
}

} // namespace vantrel::core
