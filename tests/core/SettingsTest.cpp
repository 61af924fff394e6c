/*
 * Tests the settings behind GatewayVM. Plain values go to a settings file under a temporary home,
 * while the password goes only to the secure store. A file that cannot be parsed or decoded reads
 * as empty and is replaced by the next write. One test runs this binary again in a child process,
 * marked by an environment variable, to read back what the parent wrote. The keyring is not part
 * of the temporary home, so tests that read the password either remove it first or write it
 * themselves.
 */
#include "core/AppSettings.h"
#include "core/ConnectionInfo.h"
#include "core/CoreEnvironment.h"
#include "core/GatewayVM.h"
#include "platform/reporting/ReportingClient.h"
#include "platform/reporting/ReportingEnvironment.h"
#include "platform/store/SecureStore.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace vantrel::core;

namespace {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::filesystem::path settingsFile() {
    return AppSettings::Store().file();
}

// Runs this test binary again, in a new process, on one test.
int runInNewProcess(const std::string& filter) {
    pid_t child = fork();
    if (child == 0) {
        // /proc/self/exe names this very binary. _exit(127) is reached only if execl fails, and it
        // skips the atexit handlers and gtest teardown that the parent also owns.
        std::string self = std::filesystem::read_symlink("/proc/self/exe");
        std::string arg = "--gtest_filter=" + filter;
        setenv("VANTREL_TEST_SETTINGS_CHILD", "1", 1);
        setenv("VANTREL_TEST_SAME_HOME", "1", 1);
        execl(self.c_str(), self.c_str(), arg.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal gives -1, so the parent's check for 0 fails.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(SettingsTest, ConfigureKeepsTheSixValuesAndThePasswordOnlyInTheSecretService) {
    vantrel::testing::TempHome home;
    CoreEnvironment::replace(CoreEnvironment());
    // The keyring outlives a test's home: start from no password at all.
    vantrel::store::SecureStore::remove(std::string(constants::PasswordKey));
    GatewayVM gateway;
    EXPECT_EQ(gateway.Server(), "");  // never written
    EXPECT_EQ(gateway.Password(), AppSettings::Default);

    // Values are stored exactly as given, spaces included. ConnectionInfo then shows suffix B with
    // a leading slash, while the empty suffix A stays empty.
    gateway.Configure(" portal.example.org ", "ann", "pw sëcret=1", "", "tenant", "https://");
    EXPECT_EQ(gateway.Server(), " portal.example.org ");
    EXPECT_EQ(gateway.Login(), "ann");
    EXPECT_EQ(gateway.Password(), "pw sëcret=1");
    EXPECT_EQ(gateway.ServerSuffixA(), "");
    EXPECT_EQ(gateway.ServerSuffixB(), "tenant");
    EXPECT_EQ(gateway.Protocol(), "https://");
    EXPECT_EQ(ConnectionInfo::Server(), " portal.example.org ");
    EXPECT_EQ(ConnectionInfo::ServerSuffixA(), "");
    EXPECT_EQ(ConnectionInfo::ServerSuffixB(), "/tenant");

    // The login must appear in the settings file, and no part of the password may.
    std::string file = readFile(settingsFile());
    EXPECT_NE(file.find("ann"), std::string::npos);
    EXPECT_EQ(file.find("sëcret"), std::string::npos);
}

TEST(SettingsTest, ValuesSurviveANewProcessWhileTheConnectionStartsUnset) {
    if (std::getenv("VANTREL_TEST_SETTINGS_CHILD")) {
        // The child: a new run that has not signed in yet, reading ahead as a launch does.
        AppSettings::PrefetchPassword();
        // The values come from disk through fresh objects, yet the connection itself has no server
        // until sign-in.
        EXPECT_EQ(GatewayVM().Server(), "kept.example.org");
        EXPECT_EQ(GatewayVM().Password(), "kept password");
        EXPECT_FALSE(ConnectionInfo::Server().has_value());
        return;
    }
    vantrel::testing::TempHome home;
    GatewayVM().Configure("kept.example.org", "ann", "kept password", "a", "b", "http://");
    EXPECT_EQ(runInNewProcess("SettingsTest.ValuesSurviveANewProcessWhileTheConnectionStartsUnset"), 0);
}

// The read started at launch serves one read only, and never outlives a write.
TEST(SettingsTest, APasswordWrittenAfterTheReadAheadWins) {
    vantrel::testing::TempHome home;
    AppSettings::SetPassword("before");
    // The read-ahead is taken before the second write, so returning "before" would mean it
    // outlived that write.
    AppSettings::PrefetchPassword();
    AppSettings::SetPassword("after");
    EXPECT_EQ(AppSettings::Password(), "after");

    AppSettings::PrefetchPassword();
    EXPECT_EQ(AppSettings::Password(), "after");
    // Once the stored password is removed, the default must be read back, so no earlier read is
    // cached.
    vantrel::store::SecureStore::remove(std::string(constants::PasswordKey));
    EXPECT_EQ(AppSettings::Password(), AppSettings::Default);
}

TEST(SettingsTest, AnUnreadableFileReadsEmptyIsReportedOnceAndIsReplacedByTheNextWrite) {
    vantrel::testing::TempHome home;
    vantrel::reporting::ReportingEnvironment::replace(vantrel::reporting::ReportingEnvironment());
    auto file = settingsFile();
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "[settings\nthis is not a key file\n";

    GatewayVM gateway;
    EXPECT_EQ(gateway.Server(), "");
    EXPECT_EQ(gateway.Login(), "");
    auto reports = vantrel::reporting::ReportingClient::spoolDirectory();
    ASSERT_TRUE(std::filesystem::exists(reports));
    // Two reads of the broken file, Server and Login, must leave exactly one report.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(reports), std::filesystem::directory_iterator()), 1);

    gateway.Configure("fresh.example.org", "ann", "pw", "", "", "https://");
    EXPECT_EQ(gateway.Server(), "fresh.example.org");
    EXPECT_EQ(gateway.Protocol(), "https://");
}

TEST(SettingsTest, AByteThatIsNotUtf8ReadsLikeAnUnreadableFile) {
    vantrel::testing::TempHome home;
    auto file = settingsFile();
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "[settings]\nlogin=al\xe9\nserver=kept.example.org\n";

    GatewayVM gateway;
    // Both reads return empty, even though the server line itself is valid, so the bad byte makes
    // the whole file count as unreadable.
    for (int read = 0; read < 2; ++read) {
        EXPECT_EQ(gateway.Login(), "");
        EXPECT_EQ(gateway.Server(), "");
    }
    gateway.Configure("fresh.example.org", "ann", "pw", "", "", "https://");
    EXPECT_EQ(gateway.Login(), "ann");
    EXPECT_EQ(gateway.Server(), "fresh.example.org");
    // The rewrite must leave no copy of the bad byte in the file.
    EXPECT_EQ(readFile(file).find('\xe9'), std::string::npos);
}
