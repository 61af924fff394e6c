/*
 * Checks the keyring-backed secure store. Values live in the keyring and in no file under the
 * temporary home, a second set replaces the item, and removing twice is accepted. When the Secret
 * Service is missing or the keyring is locked, each operation fails with a message naming the
 * cause. Those failures are provoked in child processes that run the store probe on controlled
 * buses.
 */
#include "platform/foundation/Error.h"
#include "platform/store/SecureStore.h"
#include "platform/store/SettingsStore.h"
#include "tests/store/ChildProcess.h"
#include "tests/support/TempHome.h"
#include "tests/support/TextFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

using vantrel::foundation::Error;
using vantrel::store::SecureStore;
using vantrel::store::SettingsStore;
using vantrel::testing::ChildProcess;
using vantrel::testing::TempHome;
using vantrel::testing::TextFile;

namespace {

// Tests of several runs may share one keyring.
std::string uniqueKey(const std::string& name) {
    // The process id keeps keys of concurrent or earlier runs apart.
    return "test-" + name + "-" + std::to_string(getpid());
}

// Reads every regular file under root in full, so it suits only small test trees.
std::vector<std::filesystem::path> filesHolding(const std::filesystem::path& root, const std::string& text) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() && TextFile::read(entry.path()).find(text) != std::string::npos) {
            found.push_back(entry.path());
        }
    }
    return found;
}

} // namespace

TEST(SecureStoreTest, PasswordLivesInTheKeyringAndInNoFileOfOurs) {
    TempHome home;
    const std::string key = uniqueKey("password");
    // Spaces at both ends, non-ASCII letters, = and # must all come back unchanged, both from the
    // store and from secret-tool.
    const std::string password = " pässwörd with = and # ";
    EXPECT_EQ(SecureStore::get(key), std::nullopt);

    // A plain setting is written too, so the file search below also covers the settings file the
    // home now holds.
    SettingsStore::standard().set("login", "alice");
    SecureStore::set(key, password);
    EXPECT_EQ(SecureStore::get(key), password);

    // secret-tool finds the item by the same key attribute, showing the value sits in the keyring
    // itself.
    auto lookup = ChildProcess::run({"secret-tool", "lookup", "key", key});
    EXPECT_EQ(lookup.exitCode, 0) << lookup.err;
    EXPECT_EQ(lookup.out, password);
    EXPECT_EQ(filesHolding(home.root(), "pässwörd"), std::vector<std::filesystem::path>{});

    // A new password replaces the old one rather than adding a second item.
    SecureStore::set(key, "second");
    EXPECT_EQ(SecureStore::get(key), "second");
    // search --all lists every matching item, so the old secret must be gone and only the new one
    // present.
    auto search = ChildProcess::run({"secret-tool", "search", "--all", "key", key});
    EXPECT_EQ(search.out.find("secret = " + password), std::string::npos) << search.out;
    EXPECT_NE(search.out.find("secret = second"), std::string::npos) << search.out;

    SecureStore::remove(key);
    EXPECT_EQ(SecureStore::get(key), std::nullopt);
    EXPECT_NE(ChildProcess::run({"secret-tool", "lookup", "key", key}).exitCode, 0);
    SecureStore::remove(key);  // nothing left to remove is no failure
}

// GIO and libsecret keep their bus for the life of a process, so another
// environment needs another process: no session bus at all, a dead bus address,
// and a live bus on which nothing provides the Secret Service.
TEST(SecureStoreTest, NoSecretServiceIsNamedAsTheCause) {
    TempHome home;
    auto runtime = home.root() / "runtime";  // no bus socket in here
    std::filesystem::create_directories(runtime);
    auto busConfig = home.root() / "bus-without-services.conf";
    // The bus listens in the empty runtime directory and allows everything, but nothing started on
    // it owns the Secret Service name.
    std::ofstream(busConfig) << "<busconfig><type>session</type><listen>unix:tmpdir=" << runtime.string()
                             << "</listen><policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                                "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n";
    const std::vector<std::string> probe = {ChildProcess::probe(), "secure-get", "password"};
    std::vector<std::string> onEmptyBus = {"dbus-run-session", "--config-file=" + busConfig.string(), "--"};
    onEmptyBus.insert(onEmptyBus.end(), probe.begin(), probe.end());

    struct Case {
        const char* name;
        std::vector<std::string> argv;
        std::optional<std::string> busAddress;
        const char* cause;
    };
    // With no bus address, or one pointing at no socket, the named cause is the missing session
    // bus; on the empty bus it is the missing service name. DISPLAY is unset in every case so no
    // bus can be launched through an X display.
    const std::vector<Case> cases = {
        {"no bus address", probe, std::nullopt, "no session bus"},
        {"dead bus", probe, "unix:path=" + (runtime / "no-bus-here").string(), "no session bus"},
        {"no service on the bus", onEmptyBus, std::nullopt, "org.freedesktop.secrets"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto child = ChildProcess::run(c.argv, {{"DBUS_SESSION_BUS_ADDRESS", c.busAddress},
                                                {"XDG_RUNTIME_DIR", runtime.string()},
                                                {"DISPLAY", std::nullopt}});
        // All three cases share exit code 2 and the common message; only the cause text differs.
        EXPECT_EQ(child.exitCode, 2) << child.out;
        EXPECT_NE(child.err.find("secure-store: cannot read \"password\" from the keyring: "
                                 "no Secret Service is running on the session bus"),
                  std::string::npos)
            << child.err;
        EXPECT_NE(child.err.find(c.cause), std::string::npos) << child.err;
    }
}

// The keyring is locked in a session of its own, so the shared keyring of the
// test run stays unlocked for everyone else.
TEST(SecureStoreTest, LockedKeyringIsNamedAsTheCause) {
    TempHome home;
    auto runtime = home.root() / "runtime";
    std::filesystem::create_directories(runtime);
    // The runtime directory is restricted to its owner before the child session uses it as
    // XDG_RUNTIME_DIR, as that variable's specification requires.
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    const std::string probe = ChildProcess::probe();
    // sh -c makes the probe path $0. The keyring daemon is started unlocked with a password read
    // from stdin, a value is stored, and the keyring is locked; if any of these fails, the script
    // exits 1. get, set and remove then run on the locked keyring with their failures ignored, and
    // the script exits 0, so the checks rest on stderr and stdout.
    const std::string script =
        "eval \"$(printf %s probe-keyring | gnome-keyring-daemon --unlock --components=secrets)\" &&"
        " \"$0\" secure-set password first && \"$0\" lock-keyring || exit 1;"
        " \"$0\" secure-get password; \"$0\" secure-set password second; \"$0\" secure-remove password; exit 0";
    auto child = ChildProcess::run({"dbus-run-session", "--", "sh", "-c", script, probe},
                                   {{"XDG_RUNTIME_DIR", runtime.string()},
                                    {"DISPLAY", std::nullopt},
                                    {"WAYLAND_DISPLAY", std::nullopt}});
    ASSERT_EQ(child.exitCode, 0) << child.err;
    for (const std::string doing : {"cannot read \"password\" from the keyring: the keyring is locked",
                                    "cannot store \"password\" in the keyring: the keyring is locked",
                                    "cannot remove \"password\" from the keyring: the keyring is locked"}) {
        EXPECT_NE(child.err.find("secure-store: " + doing), std::string::npos) << child.err;
    }
    // Stdout stays empty, which shows the get on the locked keyring printed no password.
    EXPECT_EQ(child.out, "") << "a locked keyring gave a password away";
}
