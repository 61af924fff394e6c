#include "app/AppClasses.h"
#include "app/AppConstants.h"
#include "app/screens/DashboardVC.h"
#include "platform/foundation/Error.h"
#include "platform/webkit/WKWebView.h"
#include "tests/app/PageFixture.h"

#include <gtest/gtest.h>

#include <glib.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

using namespace vantrel;
using namespace vantrel::uikit;

namespace {

namespace constants = vantrel::ui::constants;

// Before anything reads it: a runtime directory so deep that the web
// engine's sandbox sockets cannot be bound under it (a Unix socket's address
// takes 107 characters). The engine's launcher would end this process.
const bool deepRuntimeDirectory = [] {
    const char* given = std::getenv("XDG_RUNTIME_DIR");
    std::string deep = std::string(given && *given ? given : g_get_tmp_dir()) + "/";
    deep += std::string(100, 'd');
    g_mkdir_with_parents(deep.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", deep.c_str(), 1);
    return true;
}();

class EngineFailureTest : public vantrel::testing::PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        ui::AppClasses::RegisterAll();
    }

    std::shared_ptr<ui::DashboardVC> show(const std::string& title, const std::string& path) {
        auto screen = ui::DashboardVC::Make(page(title, path));
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
        return screen;
    }
};

TEST_F(EngineFailureTest, AWebEngineThatCannotStartItsSandboxLeavesTheAppUpWithOneAlert) {
    ASSERT_TRUE(deepRuntimeDirectory);
    for (const char* path : {"dashboards/overview", "dashboards/finance/cash-flow"}) {
        SCOPED_TRACE(path);
        lines.clear();
        auto screen = show("Overview", path);
        ASSERT_TRUE(settle([&] { return screen->presentedViewController() != nullptr; }));
        settle([] { return false; }, std::chrono::milliseconds(500));
        auto alert = std::dynamic_pointer_cast<UIAlertController>(screen->presentedViewController());
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->message(), constants::WebEngineFailedMessage);
        EXPECT_EQ(alert->presentedViewController(), nullptr);
        // The page area stays empty, and one line says why.
        EXPECT_FALSE(screen->WebView());
        EXPECT_EQ(screen->ContentView()->subviews().size(), 1u);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("sandbox"), std::string::npos) << lines[0];
        EXPECT_EQ(count(constants::NavigationStartedLine), 0);
        screen->dismissViewControllerAnimated(false, nullptr);
        screen->dispose();
    }
    // The platform says so to any caller, without ending the process.
    EXPECT_THROW(webkit::WKWebView::initWithFrame({0, 0, 10, 10}, std::make_shared<webkit::WKWebViewConfiguration>()),
                 foundation::Error);
}

} // namespace
