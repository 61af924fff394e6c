// Pictures of the tab area as a user sees it, web pages included: the main
// container with three dashboards of the demo portal open (the middle one
// selected and loaded), or that page full screen. Shown in a real window on
// the X display (run it under xvfb-run when there is none).
//
//   vantrel-tab-scenes [--device phone|notched|tablet] [--landscape] [--full-screen] --out FILE.png
#include "app/AppClasses.h"
#include "app/AppConstants.h"
#include "app/screens/MainVC.h"
#include "core/ConnectionInfo.h"
#include "core/NetworkContext.h"
#include "core/Records.h"
#include "platform/display/Display.h"
#include "platform/display/DisplayWindow.h"
#include "platform/display/NativeWidgetHost.h"
#include "platform/foundation/DiagnosticLog.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/Connectivity.h"
#include "platform/uikit/UIKit.h"
#include "platform/uikit/UIKitClasses.h"
#include "platform/uikit/testing/TestEnvironment.h"
#include "tools/portal-demo/DemoPortal.h"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

using namespace vantrel;

namespace {

struct Options {
    std::string device = "phone";
    bool landscape = false;
    bool fullScreen = false;
    std::string out;
};

Options parse(int argc, char** argv) {
    Options options;
    for (int index = 1; index < argc; ++index) {
        std::string_view argument = argv[index];
        if (argument == "--device" && index + 1 < argc) {
            options.device = argv[++index];
        } else if (argument == "--landscape") {
            options.landscape = true;
        } else if (argument == "--full-screen") {
            options.fullScreen = true;
        } else if (argument == "--out" && index + 1 < argc) {
            options.out = argv[++index];
        } else {
            options.out.clear();
            break;
        }
    }
    if (options.out.empty()) {
        std::cerr << "usage: vantrel-tab-scenes [--device phone|notched|tablet] [--landscape] [--full-screen] "
                     "--out FILE.png\n";
        std::exit(2);
    }
    return options;
}

// Pumps the loop until the window has drawn and then stayed quiet a while.
void settle(display::DisplayWindow& shown, std::chrono::milliseconds quiet) {
    auto lastFrames = shown.framesDrawn();
    auto quietSince = std::chrono::steady_clock::now();
    foundation::RunLoop::runUntil(
        [&] {
            auto now = std::chrono::steady_clock::now();
            if (shown.framesDrawn() != lastFrames || lastFrames == 0) {
                lastFrames = shown.framesDrawn();
                quietSince = now;
            }
            return lastFrames > 0 && now - quietSince >= quiet;
        },
        std::chrono::seconds(30));
}

int shoot(const Options& options) {
    uikit::TestEnvironment environment(uikit::DeviceProfile::named(options.device));
    environment.setAnimationsCompleteImmediately(false);
    display::Display::open();
    ui::AppClasses::RegisterAll();
    uikit::UIKitClasses::registry().seal();

    // The demo portal, its page credential given to the app as a build setting.
    demo::DemoPortalOptions portalOptions;
    portalOptions.port = 0;
    portalOptions.pagePassword = "scenes";
    demo::DemoPortal portal(portalOptions);
    const int port = portal.start();
    setenv("VANTREL_PAGE_USER", portalOptions.pageUser.c_str(), 1);
    setenv("VANTREL_PAGE_PASSWORD", portalOptions.pagePassword.c_str(), 1);
    net::Connectivity::overrideForTesting(true);
    core::ConnectionInfo::SetProtocol("http://");
    core::ConnectionInfo::SetServer("127.0.0.1:" + std::to_string(port));
    auto login = std::make_shared<core::LoginResult>();
    login->Token = "scene-token";
    login->Value1 = "demo";
    login->Value2 = "Dana Demo";
    login->Number = 1001;
    login->Value3 = "en-GB";
    core::NetworkContext::SetCurrentLogin(login);

    int finished = 0;
    foundation::DiagnosticLog::setSink([&](std::string_view line) {
        if (line == ui::constants::NavigationFinishedLine) {
            ++finished;
        }
    });

    auto main = ui::AppClasses::Make<ui::MainVC>();
    auto navigation = std::make_shared<uikit::UINavigationController>(main);
    navigation->setNavigationBarHidden(true, false);
    auto window = std::make_shared<uikit::UIWindow>();
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    if (options.landscape) {
        window->rotateDevice(uikit::UIDeviceOrientation::LandscapeLeft);
    }
    display::DisplayWindow& shown = display::Display::show(window);
    settle(shown, std::chrono::milliseconds(200));

    for (auto [title, path] : {std::pair{"Sales summary", "dashboards/sales"},
                               std::pair{"Incidents", "dashboards/ops/incidents"},
                               std::pair{"Cash flow", "dashboards/finance/cash-flow"}}) {
        main->OnNavigationEntrySelected(
            std::make_shared<core::EntryRecord>(title, std::nullopt, 1, 0, path, nullptr, nullptr));
    }
    const int loads = finished;
    main->Tabs()->SelectTab(1);
    foundation::RunLoop::runUntil([&] { return finished > loads; }, std::chrono::seconds(20));
    // Web views that do not place their page in the window themselves yet
    // are placed here, over the dashboard's view.
    if (auto dashboard = main->Tabs()->CurrentPage(); dashboard && dashboard->WebView()) {
        if (!display::NativeWidgetHost::isShown(dashboard->WebView()->widget())) {
            display::NativeWidgetHost::attach(*dashboard->WebView(), dashboard->WebView()->widget());
        }
    }
    settle(shown, std::chrono::milliseconds(800));
    if (options.fullScreen) {
        main->Tabs()->ShowFullScreen();
        settle(shown, std::chrono::milliseconds(800));
    }
    shown.screenshot().writePng(options.out);
    display::Display::closeWindows();
    portal.stop();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Options options = parse(argc, argv);
    try {
        return shoot(options);
    } catch (const foundation::Error& error) {
        std::cerr << "vantrel-tab-scenes: " << error.what() << "\n";
        return 1;
    }
}
