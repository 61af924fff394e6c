#include "app/AppConstants.h"
#include "core/AppSettings.h"
#include "core/ConnectionInfo.h"
#include "core/CoreConstants.h"
#include "core/GatewayVM.h"
#include "tests/core/CoreFixture.h"
#include "tests/store/ChildProcess.h"
#include "tests/support/TextFile.h"

#include <cstdlib>
#include <filesystem>

using namespace vantrel;
using namespace vantrel::core;
using vantrel::testing::AlertSeen;
using vantrel::testing::ChildProcess;

namespace {

constexpr const char* ChildVariable = "VANTREL_TEST_KEYRING_CHILD";
const std::string Password = "unkept pässword";

bool anyFileHolds(const std::filesystem::path& root, const std::string& text) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() && vantrel::testing::TextFile::read(entry.path()).find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

class KeyringTest : public vantrel::testing::CoreFixture {};

} // namespace

// Without a usable keyring the sign-in goes on with the typed password, which
// is kept nowhere; the other five values are kept; the user is told once.
// libsecret keeps its bus for the life of a process, so each keyring state is
// a new run of this test.
TEST_F(KeyringTest, WithoutAUsableKeyringTheSignInGoesOnAndThePasswordIsNotKept) {
    if (std::getenv(ChildVariable)) {
        portal_.answerJson("/api/signin", R"({"token": "t"})");
        // Read ahead as a launch does: the form takes that failed read at load.
        AppSettings::PrefetchPassword();
        auto gateway = std::make_shared<GatewayVM>();
        EXPECT_EQ(gateway->Password(), "");  // what the form reads at load
        ASSERT_NO_THROW(gateway->Configure(portal_.host(), "ann", Password, "", "b", "http://"));
        EXPECT_EQ(ConnectionInfo::Password(), Password);
        EXPECT_EQ(ConnectionInfo::Server(), portal_.host());
        EXPECT_EQ(ConnectionInfo::ServerSuffixB(), "/b");
        EXPECT_EQ(gateway->Login(), "ann");
        EXPECT_EQ(gateway->Server(), portal_.host());
        EXPECT_EQ(gateway->ServerSuffixA(), "");
        EXPECT_EQ(gateway->ServerSuffixB(), "b");
        EXPECT_EQ(gateway->Protocol(), "http://");
        EXPECT_EQ(gateway->Password(), "");

        await(gateway->LoginAsync());
        EXPECT_EQ(gateway->Token, "t");
        ASSERT_EQ(portal_.count(), 1u);
        EXPECT_EQ(portal_.received()[0].params.find("password")->second, Password);

        // A second attempt of the run does not ask again.
        root_->dismissViewControllerAnimated(false, nullptr);
        gateway->Configure(portal_.host(), "ann", Password, "", "b", "http://");
        settle();
        EXPECT_EQ(alerts(), (std::vector<AlertSeen>{{std::string(ui::constants::AlertTitle),
                                                     std::string(constants::PasswordNotKeptMessage)}}));
        EXPECT_FALSE(anyFileHolds(home_.root(), Password));
        return;
    }

    const std::string self = std::filesystem::read_symlink("/proc/self/exe");
    const std::string filter = "--gtest_filter=KeyringTest.WithoutAUsableKeyringTheSignInGoesOnAndThePasswordIsNotKept";
    vantrel::testing::TempHome scratch;
    auto runtime = scratch.root() / "runtime";
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    const std::string deadBus = "unix:path=" + (runtime / "no-bus-here").string();
    // A password kept earlier, then the keyring locked the way a screen lock would.
    const std::string lockedScript =
        "eval \"$(printf %s child-keyring | gnome-keyring-daemon --unlock --components=secrets)\" &&"
        " \"$1\" secure-set password earlier && \"$1\" lock-keyring &&"
        " VANTREL_TEST_PRIVATE_BUS=$DBUS_SESSION_BUS_ADDRESS exec \"$0\" \"$2\"";

    struct Case {
        const char* name;
        std::vector<std::string> argv;
        std::map<std::string, std::optional<std::string>> environment;
    };
    const Case cases[] = {
        {"no bus", {self, filter}, {{"DBUS_SESSION_BUS_ADDRESS", deadBus}, {"VANTREL_TEST_PRIVATE_BUS", deadBus}}},
        {"locked keyring",
         {"dbus-run-session", "--", "sh", "-c", lockedScript, self, ChildProcess::probe(), filter},
         {{"DBUS_SESSION_BUS_ADDRESS", std::nullopt}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto environment = c.environment;
        environment[ChildVariable] = "1";
        environment["XDG_RUNTIME_DIR"] = runtime.string();
        environment["DISPLAY"] = std::nullopt;
        auto child = ChildProcess::run(c.argv, environment);
        EXPECT_EQ(child.exitCode, 0) << child.out << child.err;
        EXPECT_NE(child.out.find("[  PASSED  ] 1 test"), std::string::npos) << child.out << child.err;
    }
}
