/*
 * Tests the application's entry points headless, with a temporary home, a phone test environment
 * and the diagnostic log diverted into a list for each test. One test runs the loop with the
 * delegate given by its native name. It polls from the main queue until the delegate's window has
 * a root controller, then ends the loop and checks the first screen and reporting. The other runs
 * the entry point with no display set, then checks the spooled report, the single line on standard
 * output and the logged lines.
 */
#include "app/AppClasses.h"
#include "app/AppDelegate.h"
#include "app/Application.h"
#include "app/screens/AuthorizationVC.h"
#include "platform/foundation/DiagnosticLog.h"
#include "platform/reporting/ReportingClient.h"
#include "platform/uikit/UIKit.h"
#include "platform/uikit/UIKitClasses.h"
#include "platform/uikit/testing/TestEnvironment.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace vantrel;
using namespace vantrel::uikit;

namespace {

class AppLaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every line the diagnostic log writes during the test lands in lines. The sink this
        // replaced is kept so TearDown can put it back and later tests log as before.
        saved_ = foundation::DiagnosticLog::setSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    void TearDown() override { foundation::DiagnosticLog::setSink(saved_); }

    vantrel::testing::TempHome home;
    TestEnvironment environment{DeviceProfile::phone()};
    std::vector<std::string> lines;

private:
    foundation::DiagnosticLog::Sink saved_;
};

// Counts the entries directly in the directory, not below it. A directory that does not exist
// counts as zero, and the iterator is never built for it.
std::size_t filesIn(const std::filesystem::path& directory) {
    std::size_t count = 0;
    if (std::filesystem::exists(directory)) {
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory)) {
            ++count;
        }
    }
    return count;
}

} // namespace

// The application loop the way the entry point runs it, headless: the
// delegate found by its native name sets the first screen up at launch.
TEST_F(AppLaunchTest, LaunchPutsTheLoginScreenInAPlainNavigationControllerAndStartsReporting) {
    ui::AppClasses::RegisterAll();
    std::shared_ptr<ui::AppDelegate> delegate;
    // The lambda re-queues itself on the main loop until the delegate has a window with a root
    // controller, so a check that comes before launch sets the screen up simply tries again. It is
    // a named std::function so that it can queue itself by reference, and it lives until
    // UIApplicationMain returns.
    std::function<void()> check = [&] {
        auto* native = UIApplication::sharedApplication().delegate();
        auto window = native ? std::dynamic_pointer_cast<ui::AppDelegate>(native->appObject())->Window() : nullptr;
        if (!window || !window->rootViewController()) {
            UIApplication::sharedApplication().invokeOnMainThread(check);
            return;
        }
        delegate = std::dynamic_pointer_cast<ui::AppDelegate>(native->appObject());
        // Ending the loop makes UIApplicationMain return, so the assertions below run on the state
        // that launch left.
        UIApplication::sharedApplication().terminate();
    };
    // It is queued before the loop starts, so the first check runs on one of the loop's first
    // turns.
    UIApplication::sharedApplication().invokeOnMainThread(check);
    char name[] = "vantrel";
    char* argv[] = {name, nullptr};
    // The delegate is named by the string it was registered under in RegisterAll, not passed as an
    // object.
    EXPECT_EQ(uikit::UIApplicationMain(1, argv, std::nullopt, "AppDelegate"), 0);

    ASSERT_TRUE(delegate);
    EXPECT_TRUE(UIKitClasses::registry().isSealed());
    auto window = delegate->Window();
    EXPECT_EQ(UIApplication::sharedApplication().keyWindow(), window);
    auto navigation = std::dynamic_pointer_cast<UINavigationController>(window->rootViewController());
    ASSERT_TRUE(navigation);
    const UIViewController& root = *navigation;
    // typeid on the reference checks that the dynamic type is exactly UINavigationController,
    // which a subclass would fail, though the dynamic cast above would accept one.
    EXPECT_EQ(typeid(root), typeid(UINavigationController));
    ASSERT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_NE(std::dynamic_pointer_cast<ui::AuthorizationVC>(navigation->viewControllers().front()), nullptr);
    EXPECT_TRUE(reporting::ReportingClient::isStarted());
}

// Without a screen to open, the loop cannot start: the entry point reports
// that once, logs it, and writes its message as one line on the standard
// output.
TEST_F(AppLaunchTest, AnErrorEndingTheLoopIsReportedLoggedAndWrittenOnce) {
    // With neither display variable set there is nowhere to open a screen, and that is the failure
    // this test needs.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    char name[] = "vantrel";
    char* argv[] = {name, nullptr};
    ::testing::internal::CaptureStdout();
    ui::Application::Main(1, argv);
    const std::string written = ::testing::internal::GetCapturedStdout();

    // Exactly one report is spooled for the one error.
    EXPECT_EQ(filesIn(reporting::ReportingClient::spoolDirectory()), 1u);
    ASSERT_GT(written.size(), 1u);
    // The only newline is the last character, so the message is a single line.
    EXPECT_EQ(written.find('\n'), written.size() - 1) << written;
    const std::string message = written.substr(0, written.size() - 1);
    // The written message carries no program-name prefix.
    EXPECT_FALSE(message.starts_with("vantrel:")) << message;
    // The report lines of the error went to the diagnostic log.
    EXPECT_FALSE(lines.empty());
}
