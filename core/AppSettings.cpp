#include "core/AppSettings.h"

#include "core/CoreConstants.h"
#include "platform/foundation/DiagnosticLog.h"
#include "platform/foundation/Error.h"
#include "platform/reporting/ReportingClient.h"
#include "platform/store/SecureStore.h"

#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace vantrel::core {
namespace {

// A settings file that cannot be parsed must not lock the user out at every
// launch: it reads as holding nothing, the error is reported once per run, and
// the next write replaces the file.
bool unreadableReported = false;

void reportUnreadable(const foundation::Error& error) {
    if (!unreadableReported) {
        unreadableReported = true;
        foundation::DiagnosticLog::write("settings file unreadable, starting from empty settings: " +
                                         error.message().value_or(error.category()));
        reporting::ReportingClient::trackError(error);
    }
}

std::string read(std::string_view key) {
    store::SettingsStore settings = AppSettings::Store();
    try {
        return settings.get(std::string(key)).value_or(AppSettings::Default);
    } catch (const foundation::Error& error) {
        if (error.category() != "store-format") {
            throw;
        }
        reportUnreadable(error);
        return AppSettings::Default;
    }
}

void write(std::string_view key, const std::string& value) {
    store::SettingsStore settings = AppSettings::Store();
    try {
        settings.set(std::string(key), value);
    } catch (const foundation::Error& error) {
        if (error.category() != "store-format") {
            throw;
        }
        reportUnreadable(error);
        settings.reset();
        settings.set(std::string(key), value);
    }
}

// The keyring answers over several D-Bus round trips; read at launch on a
// worker, it overlaps the window's start-up instead of delaying the login form.
std::mutex prefetchMutex;
std::future<std::optional<std::string>> prefetchedPassword;

std::optional<std::string> readPassword() {
    std::future<std::optional<std::string>> prefetched;
    {
        std::lock_guard lock(prefetchMutex);
        prefetched = std::exchange(prefetchedPassword, {});
    }
    if (prefetched.valid()) {
        // Rethrows what the worker's read raised.
        return prefetched.get();
    }
    return store::SecureStore::get(std::string(constants::PasswordKey));
}

} // namespace

store::SettingsStore AppSettings::Store() {
    return store::SettingsStore::standard();
}

std::string AppSettings::Login() { return read(constants::LoginKey); }
void AppSettings::SetLogin(const std::string& value) { write(constants::LoginKey, value); }

// Without a usable keyring (none on the session bus, or a locked one) the
// password reads as never kept: the form then asks for it.
std::string AppSettings::Password() {
    try {
        return readPassword().value_or(Default);
    } catch (const foundation::Error& error) {
        if (error.category() != "secure-store") {
            throw;
        }
        foundation::DiagnosticLog::write(error.what());
        return Default;
    }
}
void AppSettings::SetPassword(const std::string& value) {
    {
        // What the worker reads may predate this write.
        std::lock_guard lock(prefetchMutex);
        prefetchedPassword = {};
    }
    store::SecureStore::set(std::string(constants::PasswordKey), value);
}

void AppSettings::PrefetchPassword() {
    std::packaged_task<std::optional<std::string>()> read(
        [] { return store::SecureStore::get(std::string(constants::PasswordKey)); });
    {
        std::lock_guard lock(prefetchMutex);
        prefetchedPassword = read.get_future();
    }
    // Detached: a keyring waiting on an unlock prompt must not hold up the exit.
    std::thread(std::move(read)).detach();
}

std::string AppSettings::Server() { return read(constants::ServerKey); }
void AppSettings::SetServer(const std::string& value) { write(constants::ServerKey, value); }
std::string AppSettings::ServerSuffixA() { return read(constants::ServerSuffixAKey); }
void AppSettings::SetServerSuffixA(const std::string& value) { write(constants::ServerSuffixAKey, value); }
std::string AppSettings::ServerSuffixB() { return read(constants::ServerSuffixBKey); }
void AppSettings::SetServerSuffixB(const std::string& value) { write(constants::ServerSuffixBKey, value); }
std::string AppSettings::Protocol() { return read(constants::ProtocolKey); }
void AppSettings::SetProtocol(const std::string& value) { write(constants::ProtocolKey, value); }

} // namespace vantrel::core
