// Opening a tab, as a whole process: the tab area in a shown window opens
// one page and the process ends when its dashboard has finished loading
// (status 0), or after 30 s (status 1). Measured side by side with
// bare_web_view_load on the same address.
#include "app/AppClasses.h"
#include "app/AppConstants.h"
#include "app/screens/TabsVC.h"
#include "core/DashboardVM.h"
#include "core/ListVM.h"
#include "platform/display/Display.h"
#include "platform/display/DisplayWindow.h"
#include "platform/display/NativeWidgetHost.h"
#include "platform/foundation/DiagnosticLog.h"
#include "platform/foundation/NSURL.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/NetEnvironment.h"
#include "platform/uikit/UIKit.h"
#include "platform/uikit/UIKitClasses.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

using namespace vantrel;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tab_open_bench ADDRESS\n");
        return 2;
    }
    display::Display::open();
    ui::AppClasses::RegisterAll();
    uikit::UIKitClasses::registry().seal();
    net::NetEnvironment::replace({true});
    bool finished = false;
    foundation::DiagnosticLog::setSink([&](std::string_view line) {
        finished = finished || line == ui::constants::NavigationFinishedLine;
    });

    auto tabs = std::make_shared<ui::TabsVC>(std::make_shared<core::ListVM<core::DashboardVM>>());
    auto window = std::make_shared<uikit::UIWindow>();
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
    display::Display::show(window);
    tabs->OpenPage(std::make_shared<core::DashboardVM>(foundation::NSURL::URLWithString(argv[1]), "Bench", "bench"));
    // Web views that do not place their page in the window themselves yet are placed here.
    if (auto webView = tabs->CurrentPage()->WebView(); !display::NativeWidgetHost::isShown(webView->widget())) {
        display::NativeWidgetHost::attach(*webView, webView->widget());
    }
    foundation::RunLoop::runUntil([&] { return finished; }, std::chrono::seconds(30));
    return finished ? 0 : 1;
}
