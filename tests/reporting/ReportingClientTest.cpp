/*
 * Checks ReportingClient: how tracked and unhandled errors become JSON report files in a spool
 * folder under a temporary home, and which features enable that. It also covers the crash
 * callbacks and their order, and the upload of spooled reports to an endpoint. For each test the
 * fixture swaps in a fresh ReportingEnvironment and collects DiagnosticLog lines in log_, then
 * restores both. reports() lists the spool folder. Errors come from thrown so they carry a stack
 * trace, and the tests expect the application key to stay out of files and log lines.
 */
#include "platform/foundation/DiagnosticLog.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UnhandledErrors.h"
#include "platform/reporting/ReportingClient.h"
#include "platform/reporting/ReportingEnvironment.h"
#include "tests/support/TempHome.h"
#include "tests/support/TextFile.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <mutex>
#include <regex>
#include <thread>

using namespace vantrel::foundation;
using vantrel::reporting::Attachment;
using vantrel::reporting::Feature;
using vantrel::reporting::ReportingClient;
using vantrel::reporting::ReportingEnvironment;
using vantrel::testing::TempHome;
using vantrel::testing::TextFile;
using namespace std::chrono_literals;

namespace {

// Searched for in spooled files and log lines, where it must not appear, and in the upload's
// Authorization header, where it must.
const std::string AppKey = "app-key-5d1e9c";

// Raises the error and catches it, so it comes back with a stack trace. The optional inner error
// becomes its cause.
Error thrown(const std::string& category, const std::string& message, std::shared_ptr<const Error> inner = nullptr) {
    try {
        raiseError(category, message, std::move(inner));
    } catch (const Error& error) {
        return error;
    }
}

class ReportingClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        ReportingEnvironment::replace(ReportingEnvironment());
        // setSink returns the sink it replaced, which TearDown puts back.
        previousSink_ = DiagnosticLog::setSink([this](std::string_view line) { log_.emplace_back(line); });
    }
    void TearDown() override {
        ReportingEnvironment::replace(ReportingEnvironment());
        DiagnosticLog::setSink(previousSink_);
        // The upload test sets this variable; clearing it keeps later tests from uploading.
        unsetenv("VANTREL_REPORTING_ENDPOINT");
    }

    std::vector<std::filesystem::path> reports() const {
        std::vector<std::filesystem::path> files;
        // An absent spool folder counts as no reports.
        if (std::filesystem::exists(ReportingClient::spoolDirectory())) {
            for (const auto& entry : std::filesystem::directory_iterator(ReportingClient::spoolDirectory())) {
                files.push_back(entry.path());
            }
        }
        return files;
    }

    TempHome home_;
    std::vector<std::string> log_;
    DiagnosticLog::Sink previousSink_;
};

} // namespace

TEST_F(ReportingClientTest, TrackedErrorIsSpooledWithItsCausesButWithoutTheAppKey) {
    ReportingClient::start(AppKey, {Feature::UsageEvents, Feature::Crashes});
    auto root = std::make_shared<Error>(thrown("net", "connection refused by portal.example.org"));
    auto middle = std::make_shared<Error>(std::nullopt, root, "request");  // never thrown: no stack
    // outer's cause is middle, whose cause is root, so the report lists the causes outer to inner.
    Error outer = thrown("sign-in", "sign-in failed", middle);

    ReportingClient::trackError(outer, {{"screen", "login"}, {"attempt", "2"}},
                                {{"session.log", "line one\nline \"two\"\n"}});

    auto files = reports();
    ASSERT_EQ(files.size(), 1u);
    // Report files are expected to be owner-only (0600) inside an owner-only folder (0700).
    EXPECT_EQ(files[0].parent_path(), home_.stateHome() / "vantrel" / "reports");
    EXPECT_EQ(files[0].extension(), ".json");
    struct stat info {};
    ASSERT_EQ(stat(files[0].c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(files[0].parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    std::string text = TextFile::read(files[0]);
    EXPECT_EQ(text.find(AppKey), std::string::npos) << "the application key is a secret";
    auto report = nlohmann::json::parse(text);
    // An ISO-8601 UTC time, with optional fractional seconds and a trailing Z.
    EXPECT_TRUE(std::regex_match(report["time"].get<std::string>(),
                                 std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d+)?Z)")))
        << report["time"];
    EXPECT_EQ(report["category"], "sign-in");
    EXPECT_EQ(report["message"], "sign-in failed");
    EXPECT_EQ(report["stackTrace"], *outer.stackTrace());

    // The causes come nearest first. middle was built without a throw, so it has a category but a
    // null message and stack.
    ASSERT_EQ(report["inner"].size(), 2u);
    EXPECT_EQ(report["inner"][0]["category"], "request");
    EXPECT_TRUE(report["inner"][0]["message"].is_null());
    EXPECT_TRUE(report["inner"][0]["stackTrace"].is_null());
    EXPECT_EQ(report["inner"][1]["category"], "net");
    EXPECT_EQ(report["inner"][1]["message"], "connection refused by portal.example.org");
    EXPECT_EQ(report["inner"][1]["stackTrace"], *root->stackTrace());

    EXPECT_EQ(report["properties"], (nlohmann::json{{"screen", "login"}, {"attempt", "2"}}));
    EXPECT_EQ(report["attachments"],
              (nlohmann::json::array({{{"fileName", "session.log"}, {"text", "line one\nline \"two\"\n"}}})));

    // A second report of the same moment gets a file of its own.
    ReportingClient::trackError(Error("second"));
    EXPECT_EQ(reports().size(), 2u);
}

// Reports are written from failure paths: a spool folder that cannot be made
// (here its parent is a file, which stops root too) is logged, not raised.
TEST_F(ReportingClientTest, AReportThatCannotBeWrittenIsLoggedNotRaised) {
    ReportingClient::start(AppKey, {Feature::Crashes});
    // With a plain file where the state home was, the spool folder below it cannot be created.
    std::filesystem::remove_all(home_.stateHome());
    TextFile::write(home_.stateHome(), "not a folder");

    EXPECT_NO_THROW(ReportingClient::trackError(thrown("net", "connection refused")));
    // trackError returns normally and leaves exactly one log line.
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find("cannot write an error report"), std::string::npos) << log_[0];
}

TEST_F(ReportingClientTest, UnhandledErrorsAreTrackedOnlyWithTheCrashFeature) {
    struct Case {
        const char* name;
        // Each inner list is one start call, made in order; a later start is expected to change
        // nothing.
        std::vector<std::vector<Feature>> starts;
        bool resetAfterStart;
        bool tracked;
    };
    const std::vector<Case> cases = {
        {"crashes", {{Feature::Crashes}}, false, true},
        {"usage events only", {{Feature::UsageEvents}}, false, false},
        {"second start ignored", {{Feature::UsageEvents}, {Feature::Crashes}}, false, false},
        {"reset unsubscribes", {{Feature::Crashes}}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh home and environment per case keep spooled files and the started state from
        // carrying over.
        TempHome home;
        ReportingEnvironment::replace(ReportingEnvironment());
        log_.clear();
        for (const auto& features : c.starts) {
            ReportingClient::start(AppKey, features);
        }
        if (c.resetAfterStart) {
            ReportingEnvironment::replace(ReportingEnvironment());
        }
        // Replacing the environment after start leaves the client not started.
        EXPECT_EQ(ReportingClient::isStarted(), !c.resetAfterStart);

        UnhandledErrors::raise(std::make_exception_ptr(thrown("worker", "the worker gave up")));
        // Draining gives any queued handling a chance to run before the spool is checked.
        RunLoop::drain();

        auto files = reports();
        ASSERT_EQ(files.size(), c.tracked ? 1u : 0u);
        if (c.tracked) {
            auto report = nlohmann::json::parse(TextFile::read(files[0]));
            EXPECT_EQ(report["category"], "worker");
            EXPECT_EQ(report["message"], "the worker gave up");
        } else {
            ASSERT_EQ(log_.size(), 1u) << "an untracked unhandled error still reaches the log";
            EXPECT_NE(log_[0].find("the worker gave up"), std::string::npos);
        }
    }
}

// Uploads go to a real HTTP server in this process; the spooled file is the
// report's only copy until the endpoint has taken it.
TEST_F(ReportingClientTest, CrashPipelineAddsAttachmentsTellsSubscribersAndMarksTheReport) {
    ReportingClient::start(AppKey, {Feature::Crashes});
    std::vector<std::string> seen;
    // The callback gets the report before subscribers do. Its attachment text must match the
    // reportId stored in the spooled file.
    ReportingClient::setErrorAttachmentsCallback([&](const vantrel::reporting::ErrorReport& report) {
        seen.push_back("attachments:" + report.details->errorMessage);
        return std::vector<Attachment>{{"note.txt", "made for " + report.id}};
    });
    // The token returned here is what unsubscribes this subscriber later.
    int token = ReportingClient::subscribeSendingErrorReport([&](const vantrel::reporting::ErrorReport* report) {
        ASSERT_TRUE(report && report->error && report->device);
        seen.push_back("sending:" + report->error->message().value_or(""));
    });

    UnhandledErrors::raise(std::make_exception_ptr(thrown("worker", "crashed")));
    RunLoop::drain();
    EXPECT_EQ(seen, (std::vector<std::string>{"attachments:crashed", "sending:crashed"}));
    auto files = reports();
    ASSERT_EQ(files.size(), 1u);
    auto report = nlohmann::json::parse(TextFile::read(files[0]));
    EXPECT_EQ(report["kind"], "crash");
    std::string id = report["properties"]["reportId"];
    EXPECT_EQ(report["attachments"][0]["text"], "made for " + id);

    // A crash of this process is not one of the last session.
    auto lastSession = ReportingClient::hasCrashedInLastSessionAsync();
    // A crash file written now is expected to belong to this process, not to the last session.
    EXPECT_FALSE(lastSession.result());
    // Backdated, it is.
    std::filesystem::last_write_time(files[0], std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    EXPECT_TRUE(ReportingClient::hasCrashedInLastSessionAsync().result());

    // Switched off, nothing is spooled; subscribers that left hear nothing.
    ReportingClient::unsubscribeSendingErrorReport(token);
    // Disabling completes at once. After that, neither an unhandled nor a tracked error is
    // spooled, and seen stays at two entries.
    auto off = ReportingClient::setEnabledAsync(false);
    EXPECT_TRUE(off.isCompleted());
    UnhandledErrors::raise(std::make_exception_ptr(thrown("worker", "again")));
    ReportingClient::trackError(thrown("handled", "also dropped"));
    RunLoop::drain();
    EXPECT_EQ(reports().size(), 1u);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(ReportingClientTest, UploadDeletesTheSpooledFileOnlyWhenTheEndpointTookIt) {
    struct Received {
        std::string body;
        std::string authorization;
        std::string contentType;
    };
    std::mutex lock;
    std::vector<Received> received;
    // The status the handler answers with, set for each case under lock.
    int answer = 200;

    httplib::Server server;
    server.Post("/reports", [&](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard guard(lock);
        received.push_back({request.body, request.get_header_value("Authorization"),
                            request.get_header_value("Content-Type")});
        response.status = answer;
    });
    int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread serving([&] { server.listen_after_bind(); });
    const std::string endpoint = "http://127.0.0.1:" + std::to_string(port) + "/reports";

    // Before start the client only spools, even with an endpoint configured.
    setenv("VANTREL_REPORTING_ENDPOINT", endpoint.c_str(), 1);
    // Tracked before start, this report is only spooled in the fixture's home. Each case below
    // uses a home of its own, so this file stays out of those spool checks.
    ReportingClient::trackError(Error("before start"));
    ReportingClient::start(AppKey, {Feature::Crashes});

    struct Case {
        const char* name;
        int status;
        std::string endpoint;
        bool kept;
        const char* logged;
    };
    // kept says whether the spooled file must survive. logged is the text the single log line must
    // contain, or null when nothing is logged.
    const std::vector<Case> cases = {
        {"accepted", 200, endpoint, false, nullptr},
        {"refused by the server", 500, endpoint, true, "HTTP 500"},
        {"no server listening", 200, "http://127.0.0.1:1/reports", true, "report upload failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempHome home;
        log_.clear();
        setenv("VANTREL_REPORTING_ENDPOINT", c.endpoint.c_str(), 1);
        std::size_t before = 0;
        {
            std::lock_guard guard(lock);
            before = received.size();
            answer = c.status;
        }
        ReportingClient::trackError(thrown("net", c.name), {{"case", c.name}});
        ASSERT_EQ(reports().size(), 1u);
        // Waits up to 20 s until the upload has removed the file or something was logged.
        ASSERT_TRUE(RunLoop::runUntil([&] { return reports().empty() || !log_.empty(); }, 20s));

        EXPECT_EQ(reports().size(), c.kept ? 1u : 0u);
        if (c.logged) {
            ASSERT_EQ(log_.size(), 1u);
            EXPECT_NE(log_[0].find(c.logged), std::string::npos) << log_[0];
            EXPECT_EQ(log_[0].find(AppKey), std::string::npos) << "the application key is a secret";
        }
        std::lock_guard guard(lock);
        // Only cases aimed at the live server check what it received; the port-1 case expects no
        // listener at all.
        if (c.endpoint == endpoint) {
            // Exactly one upload: the report tracked before start never goes out.
            ASSERT_EQ(received.size(), before + 1);
            const Received& upload = received.back();
            auto report = nlohmann::json::parse(upload.body);
            EXPECT_EQ(report["message"], c.name);
            EXPECT_EQ(report["properties"]["case"], c.name);
            // The upload carries the key in Authorization, even though files and logs must not
            // contain it.
            EXPECT_NE(upload.authorization.find(AppKey), std::string::npos) << upload.authorization;
            EXPECT_NE(upload.contentType.find("application/json"), std::string::npos);
        }
    }
    // Stopping lets listen_after_bind return so the thread can be joined.
    server.stop();
    serving.join();
}
