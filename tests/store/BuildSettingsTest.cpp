#include "platform/foundation/Error.h"
#include "platform/store/BuildSettings.h"
#include "tests/support/TempHome.h"
#include "tests/support/TextFile.h"

#include <gtest/gtest.h>

#include <cstdlib>

using vantrel::foundation::Error;
using vantrel::store::BuildSettings;
using vantrel::testing::TempHome;
using vantrel::testing::TextFile;

namespace {

class BuildSettingsTest : public ::testing::Test {
protected:
    void writeBuildIni(const std::string& text) { TextFile::write(home.configHome() / "vantrel" / "build.ini", text); }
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
    writeBuildIni("reporting-app-key=outside any group\n");
    try {
        (void)BuildSettings::get("reporting-app-key");
        ADD_FAILURE() << "a corrupt build.ini was accepted";
    } catch (const Error& error) {
        EXPECT_NE(std::string(error.what()).find("build.ini"), std::string::npos) << error.what();
    }
    setenv("VANTREL_REPORTING_APP_KEY", "from-environment", 1);
    EXPECT_EQ(BuildSettings::get("reporting-app-key"), "from-environment") << "the environment needs no file";
}
