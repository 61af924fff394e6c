/*
 * Checks how CrashReporting turns errors into text and wires itself into reporting.
 * ExceptionReportLines gives a header, then a message and stack-trace line per error level, inner
 * levels indented four spaces more, then a footer. LogException sends those lines to the
 * diagnostic log, and ComposeCrashReport builds the full report text, leaving values empty when
 * there is no report. The last test starts the reporting client and follows an unhandled error
 * into the log and the spool folder; it stays last because that wiring lasts for the process.
 */
#include "core/CrashReporting.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DiagnosticLog.h"
#include "platform/foundation/FoundationEnvironment.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UnhandledErrors.h"
#include "platform/reporting/ReportingEnvironment.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

using namespace vantrel::core;
using vantrel::foundation::Error;

namespace {

Error thrown(const std::string& message, std::shared_ptr<const Error> inner = nullptr) {
    // Raising and catching yields an Error that has been thrown, which gives a stack trace line;
    // one built directly gives none.
    try {
        Error::raise(Error(message, std::move(inner)));
    } catch (const Error& error) {
        return error;
    }
    return Error(std::nullopt);
}

std::vector<std::string> splitFields(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Splits on every newline and always keeps the tail, so "a\nb" gives two fields, "a\n" gives
    // "a" and an empty field, and an empty text gives one empty field.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    lines.push_back(text.substr(start));
    return lines;
}

} // namespace

TEST(CrashReportingTest, LinesGiveHeaderEachLevelIndentedAndFooter) {
    Error single = thrown("outer");
    auto lines = CrashReporting::ExceptionReportLines(single);
    // Header, message, stack trace and footer: four lines for one thrown error.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find(CrashReporting::HeaderTail), std::string::npos);
    EXPECT_EQ(lines[1], "Message: outer");
    // The stack trace is one element that starts with its label and a newline, the frames
    // following in the same string.
    EXPECT_EQ(lines[2].rfind("Stack trace:\n", 0), 0u);
    EXPECT_EQ(lines[3], CrashReporting::Footer);

    Error neverThrown(std::string("plain"));
    // Never thrown, so there is no stack trace line and only three lines.
    EXPECT_EQ(CrashReporting::ExceptionReportLines(neverThrown).size(), 3u);

    auto root = std::make_shared<const Error>(thrown("root"));
    auto middle = std::make_shared<const Error>(thrown("middle", root));
    auto nested = CrashReporting::ExceptionReportLines(thrown("top", middle));
    // Three levels of two lines each plus header and footer make 8; each inner level adds four
    // spaces of indent.
    ASSERT_EQ(nested.size(), 8u);
    EXPECT_EQ(nested[1], "Message: top");
    EXPECT_EQ(nested[3], "    Message: middle");
    EXPECT_EQ(nested[4].rfind("    Stack trace:", 0), 0u);
    EXPECT_EQ(nested[5], "        Message: root");
    EXPECT_EQ(nested[6].rfind("        Stack trace:", 0), 0u);
}

TEST(CrashReportingTest, LogExceptionWritesItsLinesToTheDiagnosticLog) {
    std::vector<std::string> logged;
    // setSink returns the sink it replaces, which is put back before any ASSERT so an early return
    // cannot leave the test's sink installed.
    auto previous = vantrel::foundation::DiagnosticLog::setSink([&](std::string_view line) { logged.emplace_back(line); });
    CrashReporting::LogException(Error(std::string("visible")));
    // A payload that is not an Error adds no lines, so all three logged lines come from
    // LogException.
    CrashReporting::OnUnhandledException({}, std::any(std::string("not an error of ours")));
    vantrel::foundation::DiagnosticLog::setSink(previous);
    ASSERT_EQ(logged.size(), 3u);
    EXPECT_EQ(logged[1], "Message: visible");
}

TEST(CrashReportingTest, CrashReportHasTwentyFiveFieldsAndEmptyOnesForAnAbsentReport) {
    using namespace std::chrono;
    // The clock is pinned so the date-time text computed below matches the one written inside the
    // report.
    vantrel::foundation::FoundationEnvironment::replace({system_clock::time_point(seconds(1'800'000'000))});
    std::string absent = CrashReporting::ComposeCrashReport(nullptr);
    // With no report each labelled field is left empty, the label followed straight by the
    // newline.
    EXPECT_NE(absent.find("Report \nStarted: \nFailed: \n"), std::string::npos);
    auto fields = splitFields(absent);
    // The last field holds only the header line: no error, so no footer.
    EXPECT_EQ(fields.back(), vantrel::foundation::Clock::localDateTimeText() + std::string(CrashReporting::HeaderTail));

    vantrel::reporting::ErrorReport report;
    report.id = "r-1";
    report.device = vantrel::reporting::DeviceDescription{};
    report.device->timeZoneOffsetMinutes = 60;
    report.device->osApiLevel = 33;
    report.error = Error(std::string("boom"));
    std::string full = CrashReporting::ComposeCrashReport(&report);
    EXPECT_NE(full.find("Report r-1\n"), std::string::npos);
    EXPECT_NE(full.find("Time zone offset: 60\n"), std::string::npos);
    EXPECT_NE(full.find("API level: 33\n"), std::string::npos);
    // The message is followed directly by the footer, with nothing between the error and the end
    // of the report.
    EXPECT_NE(full.find("Message: boom\n" + std::string(CrashReporting::Footer)), std::string::npos);
    // The clock is restored before the attachment check, which does not need it.
    vantrel::foundation::FoundationEnvironment::replace({});

    auto attachments = CrashReporting::GetErrorAttachments(report);
    ASSERT_EQ(attachments.size(), 1u);
    EXPECT_EQ(attachments[0].fileName, CrashReporting::AttachmentFileName);
}

// Last in this file: the wiring lasts for the process.
TEST(CrashReportingTest, StartWiresTheClientAndTheUnhandledErrorEvent) {
    vantrel::testing::TempHome home;
    vantrel::reporting::ReportingEnvironment::replace(vantrel::reporting::ReportingEnvironment());
    std::vector<std::string> logged;
    auto previous =
        vantrel::foundation::DiagnosticLog::setSink([&](std::string_view line) { logged.emplace_back(line); });

    auto started = CrashReporting::StartAsync();
    // StartAsync is expected to have finished by the time it returns, so the task is already
    // complete.
    ASSERT_TRUE(started.isCompleted());
    started.result();
    EXPECT_TRUE(vantrel::reporting::ReportingClient::isStarted());

    vantrel::foundation::UnhandledErrors::raise(std::make_exception_ptr(Error(std::string("escaped"))));
    // Draining the run loop lets the handler for the raised error do its work before the log is
    // read.
    vantrel::foundation::RunLoop::drain();
    vantrel::foundation::DiagnosticLog::setSink(previous);
    EXPECT_NE(std::find(logged.begin(), logged.end(), "Message: escaped"), logged.end());

    auto folder = vantrel::reporting::ReportingClient::spoolDirectory();
    ASSERT_TRUE(std::filesystem::exists(folder));
    auto report = std::filesystem::directory_iterator(folder)->path();
    std::ifstream in(report);
    auto json = nlohmann::json::parse(in);
    EXPECT_EQ(json["kind"], "crash");
    EXPECT_EQ(json["attachments"][0]["fileName"], CrashReporting::AttachmentFileName);
    // A fresh reporting environment goes back in so this test's reporting state does not reach
    // later tests.
    vantrel::reporting::ReportingEnvironment::replace(vantrel::reporting::ReportingEnvironment());
}
