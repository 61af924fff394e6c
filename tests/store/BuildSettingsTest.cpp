/*
 * Checks where a build setting comes from. An environment variable comes first (reporting-app-key
 * is read from VANTREL_REPORTING_APP_KEY), then the [build] group of build.ini under the temporary
 * config home, and an empty string when neither holds it. A file that cannot be parsed raises an
 * Error naming it. The last test runs the store probe as a child process to check that settings
 * taken at start leave the environment yet keep their values.
 */
#include "platform/foundation/Error.h"
#include "platform/store/BuildSettings.h"
#include "tests/store/ChildProcess.h"
#include "tests/support/TempHome.h"
#include "tests/support/TextFile.h"

#include <gtest/gtest.h>

#include <cstdlib>

using vantrel::foundation::Error;
using vantrel::store::BuildSettings;
using vantrel::testing::ChildProcess;
using vantrel::testing::TempHome;
using vantrel::testing::TextFile;

namespace {

class BuildSettingsTest : public ::testing::Test {
protected:
    void writeBuildIni(const std::string& text) { TextFile::write(home.configHome() / "vantrel" / "build.ini", text); }
    // The variable is process-wide, so it is unset after each test to keep later tests from seeing
    // it.
    void TearDown() override { unsetenv("VANTREL_REPORTING_APP_KEY"); }

    TempHome home;
};

} // namespace

TEST_F(BuildSettingsTest, EnvironmentBeatsFileBeatsEmpty) {
    EXPECT_EQ(BuildSettings::get("reporting-app-key"), "");

    writeBuildIni("[build]\nreporting-app-key=from-file\n[other]\nproxy=elsewhere\n");
    EXPECT_EQ(BuildSettings::get("reporting-app-key"), "from-file");
    EXPECT_EQ(BuildSettings::get("proxy"), "") << "only the [build] group holds build settings";

    setenv("VANTREL_REPORTING_APP_KEY", "from-environment", 1);
    EXPECT_EQ(BuildSettings::get("reporting-app-key"), "from-environment");
}

TEST_F(BuildSettingsTest, UnparsableFileRaisesAnErrorNamingIt) {
    // A key before any group header makes the file unparsable.
    writeBuildIni("reporting-app-key=outside any group\n");
    try {
        (void)BuildSettings::get("reporting-app-key");
        ADD_FAILURE() << "a corrupt build.ini was accepted";
    } catch (const Error& error) {
        EXPECT_NE(std::string(error.what()).find("build.ini"), std::string::npos) << error.what();
    }
    // With the corrupt file still in place, an environment value is returned without raising.
    setenv("VANTREL_REPORTING_APP_KEY", "from-environment", 1);
    EXPECT_EQ(BuildSettings::get("reporting-app-key"), "from-environment") << "the environment needs no file";
}

// What the app's start does: the taken settings keep their values (the
// environment's first, then the file's) while neither a child process nor
// the process's own environment block as /proc shows it holds them any more,
// and a setting nobody took is refused rather than read from a file alone.
TEST_F(BuildSettingsTest, TakenSettingsLeaveTheEnvironmentButKeepTheirValues) {
    writeBuildIni("[build]\npage-user=from-file\npage-password=file-loses\nreporting-app-key=never-taken\n");
    struct Case {
        std::vector<std::string> asked;
        int exitCode;
        std::string out;
    };
    // In the first case page-password comes from the environment and beats the file, page-user
    // exists only in the file, and proxy-user is set but empty, giving an empty value. The second
    // case asks for reporting-app-key, which is not in the taken list. The probe then exits with 2
    // after printing the setting before it, and names the key on stderr.
    const Case cases[] = {
        {{"page-password", "page-user", "proxy-user"}, 0, "page-password=from-env\npage-user=from-file\nproxy-user=\n"},
        {{"page-password", "reporting-app-key"}, 2, "page-password=from-env\n"},
    };
    for (const Case& c : cases) {
        // The probe takes the comma-separated list of settings to take, followed by the names to
        // print.
        std::vector<std::string> argv{ChildProcess::probe(), "take-build-settings", "page-password,page-user,proxy-user"};
        argv.insert(argv.end(), c.asked.begin(), c.asked.end());
        const auto result = ChildProcess::run(argv, {{"VANTREL_PAGE_PASSWORD", "from-env"},
                                                     {"VANTREL_PROXY_USER", ""},
                                                     {"VANTREL_REPORTING_APP_KEY", "not-taken"}});
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        // The variable nobody took shows that the process's own environment
        // is read at all.
        EXPECT_EQ(result.out, c.exitCode == 0 ? c.out + "child: VANTREL_REPORTING_APP_KEY=not-taken\n"
                                                        "self: VANTREL_REPORTING_APP_KEY=not-taken\n"
                                              : c.out);
        if (c.exitCode != 0) {
            EXPECT_NE(result.err.find("reporting-app-key"), std::string::npos) << result.err;
        }
    }
}
