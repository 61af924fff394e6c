#include "app/AppClasses.h"
#include "app/AppConstants.h"
#include "app/screens/MainVC.h"
#include "core/ConnectionInfo.h"
#include "core/EntryRecord.h"
#include "core/LoginResult.h"
#include "core/NetworkContext.h"
#include "platform/display/NativeWidgetHost.h"
#include "platform/foundation/DiagnosticLog.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/UIKit.h"
#include "tools/portal-demo/DemoPortal.h"
#include "tools/screens/Scene.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>

namespace vantrel::tools {

namespace {

// The demo portal and a signed-in user; the portal's page credential is
// given to the app as a build setting.
void connectToDemoPortal() {
    const demo::DemoPortal& portal = demoPortal();
    setenv("VANTREL_PAGE_USER", portal.options().pageUser.c_str(), 1);
    setenv("VANTREL_PAGE_PASSWORD", portal.options().pagePassword.c_str(), 1);
    core::ConnectionInfo::SetProtocol("http://");
    core::ConnectionInfo::SetServer("127.0.0.1:" + std::to_string(portal.port()));
    auto login = std::make_shared<core::LoginResult>();
    login->Token = "scene-token";
    login->Value1 = "demo";
    login->Value2 = "Dana Demo";
    login->Number = 1001;
    login->Value3 = "en-GB";
    core::NetworkContext::SetCurrentLogin(login);
}

// The main container with three dashboards open, the middle one selected
// and loaded; or that page full screen.
void showTabs(uikit::UIWindow& window, bool fullScreen) {
    connectToDemoPortal();
    int finished = 0;
    auto savedSink = foundation::DiagnosticLog::setSink([&](std::string_view line) {
        if (line == ui::constants::NavigationFinishedLine) {
            ++finished;
        }
    });
    auto main = ui::AppClasses::Make<ui::MainVC>();
    auto navigation = std::make_shared<uikit::UINavigationController>(main);
    navigation->setNavigationBarHidden(true, false);
    window.setRootViewController(navigation);
    settle();

    for (auto [title, path] : {std::pair{"Sales summary", "dashboards/sales"},
                               std::pair{"Incidents", "dashboards/ops/incidents"},
                               std::pair{"Cash flow", "dashboards/finance/cash-flow"}}) {
        main->OnNavigationEntrySelected(
            std::make_shared<core::EntryRecord>(title, std::nullopt, 1, 0, path, nullptr, nullptr));
    }
    const int loads = finished;
    main->Tabs()->SelectTab(1);
    foundation::RunLoop::runUntil([&] { return finished > loads; }, std::chrono::seconds(20));
    foundation::DiagnosticLog::setSink(savedSink);
    // Web views that do not place their page in the window themselves yet
    // are placed here, over the dashboard's view.
    if (auto dashboard = main->Tabs()->CurrentPage(); dashboard && dashboard->WebView()) {
        if (!display::NativeWidgetHost::isShown(dashboard->WebView()->widget())) {
            display::NativeWidgetHost::attach(*dashboard->WebView(), dashboard->WebView()->widget());
        }
    }
    // The web process paints the page on its own time, outside the frames
    // the window counts.
    foundation::RunLoop::runUntil([] { return false; }, std::chrono::milliseconds(800));
    if (fullScreen) {
        main->Tabs()->ShowFullScreen();
        foundation::RunLoop::runUntil([] { return false; }, std::chrono::milliseconds(800));
    }
}

} // namespace

std::vector<Scene> tabScenes() {
    return {
        {"tabs", [](uikit::UIWindow& window) { showTabs(window, false); }, true},
        {"tabs-full-screen", [](uikit::UIWindow& window) { showTabs(window, true); }, true},
    };
}

} // namespace vantrel::tools
