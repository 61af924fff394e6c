/*
 * Writes error and crash reports as JSON files into a spool folder. Once the client is started and
 * an endpoint is configured, each new file is also posted to that endpoint and deleted on a 2xx
 * answer. trackError and trackCrash both end in spool, which writes the file before starting a
 * detached upload, so a report survives a failed or refused upload. start records the app key and,
 * for the Crashes feature, subscribes trackCrash to unhandled errors. Shared state lives in the
 * ReportingClientState that ReportingEnvironment supplies, and its enabled flag gates reports.
 */
#include "platform/reporting/ReportingClient.h"

#include "platform/foundation/DiagnosticLog.h"
#include "platform/foundation/Task.h"
#include "platform/foundation/UnhandledErrors.h"
#include "platform/foundation/UserDirectories.h"
#include "platform/net/CookieContainer.h"
#include "platform/net/HttpClient.h"
#include "platform/reporting/ReportingClientState.h"
#include "platform/reporting/ReportingEnvironment.h"
#include "platform/store/BuildSettingKeys.h"
#include "platform/store/BuildSettings.h"
#include "platform/store/PrivateFile.h"

#include <nlohmann/json.hpp>

#include <glib.h>

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <optional>

namespace vantrel::reporting {
namespace {

// The application key travels as the credential of the upload, never in the
// report itself, so a spooled file can be read or shared without it.
constexpr const char* AppKeyScheme = "VantrelAppKey";

// The value of a spooled report's kind field; hasCrashedInLastSessionAsync looks for CrashKind.
constexpr const char* CrashKind = "crash";
constexpr const char* ErrorKind = "error";

std::string nowIso8601Local() {
    g_autoptr(GDateTime) now = g_date_time_new_now_local();
    g_autofree char* text = g_date_time_format_iso8601(now);
    return text;
}

// When this process started: a crash report written before it belongs to an
// earlier session.
const std::string processStartTime = nowIso8601Local();
// Taken on the file clock, so it compares directly with a spooled file's last write time.
const std::filesystem::file_time_type processStartFileTime = std::filesystem::file_time_type::clock::now();

DeviceDescription describeMachine() {
    DeviceDescription device;
    device.sdkName = "vantrel.linux";
    device.sdkVersion = "1.0";
    device.appVersion = "1.0";
    device.appBuild = "1";
    device.appNamespace = "vantrel";
    struct utsname machine {};
    if (uname(&machine) == 0) {
        device.model = machine.machine;
        device.osName = machine.sysname;
        device.osVersion = machine.release;
        device.osBuild = machine.version;
    }
    // The first of GLib's language names, which is the most preferred one.
    device.locale = g_get_language_names()[0];
    g_autoptr(GDateTime) now = g_date_time_new_now_local();
    // The UTC offset comes in microseconds; for UTC+2, 7200000000 divided by the 60000000 of a
    // minute gives 120.
    device.timeZoneOffsetMinutes = static_cast<std::int32_t>(g_date_time_get_utc_offset(now) / G_TIME_SPAN_MINUTE);
    return device;
}

// Touched on the main thread only, like everything that uploads.
ReportingClientState& client() {
    // Dereferenced without a check, so ReportingEnvironment must supply a client before any
    // reporting call.
    return *ReportingEnvironment::current().client;
}

nlohmann::json textOrNull(const std::optional<std::string>& text) {
    // A missing text becomes JSON null rather than an empty string.
    return text ? nlohmann::json(*text) : nlohmann::json(nullptr);
}

nlohmann::json describe(const foundation::Error& error) {
    return {{"category", error.category()},
            {"message", textOrNull(error.message())},
            {"stackTrace", textOrNull(error.stackTrace())}};
}

std::string composeReport(const std::string& kind, const std::string& time, const foundation::Error& error,
                          const std::map<std::string, std::string>& properties,
                          const std::vector<Attachment>& attachments) {
    nlohmann::json report = describe(error);
    report["kind"] = kind;
    report["time"] = time;
    report["inner"] = nlohmann::json::array();
    // Follows the chain of inner errors, outermost first, until one has no inner error.
    for (auto cause = error.inner(); cause; cause = cause->inner()) {
        report["inner"].push_back(describe(*cause));
    }
    report["properties"] = properties;
    report["attachments"] = nlohmann::json::array();
    for (const auto& attachment : attachments) {
        report["attachments"].push_back({{"fileName", attachment.fileName}, {"text", attachment.text}});
    }
    // Error texts can carry bytes from anywhere; a report is still written.
    return report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

foundation::Task<void> upload(std::string endpoint, std::string appKey, std::filesystem::path file,
                              std::string body) {
    // Every failure ends here: a failing upload must not raise an unhandled
    // error, which would be reported and uploaded again.
    try {
        // Each upload gets a fresh client with an empty cookie container, so it shares no cookies
        // with other requests.
        net::HttpClient http(std::make_shared<net::CookieContainer>());
        http.setAuthorization(AppKeyScheme, appKey);
        // The app key goes in the Authorization header as "VantrelAppKey <key>", and the body is
        // sent as UTF-8 JSON.
        auto response = co_await http.postText(endpoint, body, "utf-8", "application/json");
        if (response->status() >= 200 && response->status() < 300) {
            std::error_code ignored;
            // A failure to remove the file is ignored, so a report that was accepted never turns
            // into an error.
            std::filesystem::remove(file, ignored);
            co_return;
        }
        // A non-2xx answer keeps the spool file and logs only the status.
        foundation::DiagnosticLog::write("report upload refused with HTTP " + std::to_string(response->status()) +
                                         "; kept " + file.string());
    } catch (...) {
        foundation::DiagnosticLog::write(std::string("report upload failed: ") +
                                         foundation::Error::fromCurrentException().what() + "; kept " +
                                         file.string());
    }
}

} // namespace

void ReportingClient::start(const std::string& appKey, const std::vector<Feature>& features) {
    ReportingClientState& state = client();
    // A second start does nothing, so its key and features are ignored.
    if (state.started) {
        return;
    }
    state.started = true;
    state.appKey = appKey;
    if (std::find(features.begin(), features.end(), Feature::Crashes) != features.end()) {
        // The subscription is kept in the state; the handler swallows failures, so reporting an
        // unhandled error cannot raise another one.
        state.crashSubscription = foundation::UnhandledErrors::subscribe([](const foundation::Error& error) {
            try {
                trackCrash(error);
            } catch (...) {
                foundation::DiagnosticLog::write(std::string("cannot report an unhandled error: ") +
                                                 foundation::Error::fromCurrentException().what());
            }
        });
    }
}

bool ReportingClient::isStarted() {
    return client().started;
}

void ReportingClient::trackError(const foundation::Error& error,
                                 const std::map<std::string, std::string>& properties,
                                 const std::vector<Attachment>& attachments) {
    // Reporting runs inside its callers' failure paths: a report that cannot
    // be written (full disk, read-only state folder) is logged, never raised.
    try {
        spool(ErrorKind, error, properties, attachments);
    } catch (...) {
        foundation::DiagnosticLog::write(std::string("cannot write an error report: ") +
                                         foundation::Error::fromCurrentException().what());
    }
}

void ReportingClient::trackCrash(const foundation::Error& error) {
    // Disabled reporting returns before the report is built, so neither the attachments callback
    // nor the sending handlers are called.
    if (!client().enabled) {
        return;
    }
    ErrorReport report = makeCrashReport(error);
    std::vector<Attachment> attachments;
    if (client().attachments) {
        // The callback sees the report before the sending handlers do.
        attachments = client().attachments(report);
    }
    // Copy first: a handler may unsubscribe while it runs.
    auto handlers = client().sendingHandlers;
    for (const auto& [token, handler] : handlers) {
        // Handlers get a pointer to the report, but only its id reaches the spooled file, as the
        // reportId property.
        handler(&report);
    }
    spool(CrashKind, error, {{"reportId", report.id}}, attachments);
}

void ReportingClient::spool(const std::string& kind, const foundation::Error& error,
                            const std::map<std::string, std::string>& properties,
                            const std::vector<Attachment>& attachments) {
    // Checked here as well, since trackError calls spool directly.
    if (!client().enabled) {
        return;
    }
    g_autoptr(GDateTime) now = g_date_time_new_now_utc();
    g_autofree char* time = g_date_time_format_iso8601(now);
    // The UTC stamp at the front makes file names sort by time, and the random UUID keeps two
    // reports from the same microsecond apart.
    g_autofree char* stamp = g_date_time_format(now, "%Y%m%dT%H%M%S.%fZ");
    g_autofree char* unique = g_uuid_string_random();
    auto file = spoolDirectory() / (std::string(stamp) + "-" + unique + ".json");
    std::string report = composeReport(kind, time, error, properties, attachments);
    // The file is written whether or not the client has started, and before any upload.
    store::PrivateFile::write(file, report);

    const ReportingClientState& state = client();
    // Before start there is no app key, so the file just waits in the spool.
    if (!state.started) {
        return;
    }
    std::string endpoint = store::BuildSettings::get(std::string(store::settings::ReportingEndpoint));
    if (!endpoint.empty()) {
        // Detached, so spool returns at once; upload logs its own failures.
        upload(endpoint, state.appKey, file, std::move(report)).detach();
    }
}

std::filesystem::path ReportingClient::spoolDirectory() {
    return foundation::UserDirectories::state() / "reports";
}

foundation::Task<void> ReportingClient::setEnabledAsync(bool enabled) {
    // Only the flag changes; reports already spooled stay where they are.
    client().enabled = enabled;
    co_return;
}

bool ReportingClient::isEnabled() {
    return client().enabled;
}

void ReportingClient::setErrorAttachmentsCallback(AttachmentsCallback callback) {
    client().attachments = std::move(callback);
}

int ReportingClient::subscribeSendingErrorReport(SendingReportHandler handler) {
    // Tokens count up from nextToken, so each subscription gets a distinct one to unsubscribe
    // with.
    int token = client().nextToken++;
    client().sendingHandlers.emplace(token, std::move(handler));
    return token;
}

void ReportingClient::unsubscribeSendingErrorReport(int token) {
    // An unknown token is simply not found by erase.
    client().sendingHandlers.erase(token);
}

foundation::Task<bool> ReportingClient::hasCrashedInLastSessionAsync() {
    std::error_code failure;
    // With the error_code form, a missing spool folder yields no entries instead of throwing.
    for (const auto& file : std::filesystem::directory_iterator(spoolDirectory(), failure)) {
        // Files written during this process, and files whose write time cannot be read, are
        // skipped.
        if (file.last_write_time(failure) >= processStartFileTime || failure) {
            continue;
        }
        try {
            std::ifstream in(file.path());
            // With allow_exceptions set to false, bad JSON yields a discarded value that fails
            // is_object instead of throwing.
            auto report = nlohmann::json::parse(in, nullptr, false);
            if (report.is_object() && report.value("kind", "") == CrashKind) {
                co_return true;
            }
        } catch (...) {
            // An unreadable spool file says nothing about crashes.
        }
    }
    co_return false;
}

ErrorReport ReportingClient::makeCrashReport(const foundation::Error& error) {
    ErrorReport report;
    g_autofree char* id = g_uuid_string_random();
    report.id = id;
    report.appStartTime = processStartTime;
    report.appErrorTime = nowIso8601Local();
    CrashDetails details;
    details.processId = static_cast<std::int32_t>(getpid());
    // Falls back to "vantrel" when GLib has no program name set.
    details.processName = g_get_prgname() ? g_get_prgname() : "vantrel";
    details.errorCategory = error.category();
    details.errorMessage = error.message().value_or("");
    details.threadName = "main";
    report.details = details;
    report.device = describeMachine();
    report.error = error;
    return report;
}

} // namespace vantrel::reporting
