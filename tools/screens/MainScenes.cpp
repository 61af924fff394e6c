#include "app/AppClasses.h"
#include "app/screens/MainVC.h"
#include "app/screens/NavigationMenuVC.h"
#include "core/GatewayVM.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/NetEnvironment.h"
#include "platform/uikit/UIKit.h"
#include "tools/portal-demo/DemoPortal.h"
#include "tools/screens/Scene.h"

#include <chrono>
#include <memory>
#include <optional>

namespace vantrel::tools {

namespace {

// The demo portal, signed in to once, for the scenes that show its lists.
void signInToDemoPortal() {
    static bool signedIn = false;
    if (signedIn) {
        return;
    }
    signedIn = true;
    const demo::DemoPortal& portal = demoPortal();
    const demo::DemoPortalOptions& options = portal.options();
    const int port = portal.port();
    auto gateway = std::make_shared<core::GatewayVM>();
    gateway->Configure("127.0.0.1:" + std::to_string(port), options.user, options.password, "", "", "http://");
    auto login = gateway->LoginAsync();
    foundation::RunLoop::runUntil([&] { return login.isCompleted(); }, std::chrono::seconds(10));
}

// The main container as the last screen of the window's stack, loaded in the
// run's orientation; turned afterwards when the scene names a turn of its own.
std::shared_ptr<ui::MainVC> showMain(uikit::UIWindow& window, std::optional<uikit::UIDeviceOrientation> turn) {
    auto main = ui::AppClasses::Make<ui::MainVC>();
    auto navigation = std::make_shared<uikit::UINavigationController>(main);
    navigation->setNavigationBarHidden(true, false);
    window.setRootViewController(navigation);
    window.layoutIfNeeded();
    if (turn) {
        uikit::UIApplication::sharedApplication().setDeviceOrientation(*turn);
        window.layoutIfNeeded();
    }
    return main;
}

// Waits until the list on top of the menu has rows.
void awaitTopList(ui::MainVC& main) {
    foundation::RunLoop::runUntil(
        [&] {
            auto list = std::dynamic_pointer_cast<ui::NavigationMenuVC>(main.MenuNavigation()->topViewController());
            return list && list->ViewModel()->Items && !list->ViewModel()->Items->empty() &&
                   !list->ActivityIndicator()->isAnimating();
        },
        std::chrono::seconds(10));
}

// The top level of the demo portal, opened from the first main-menu entry,
// and with a folder, its first folder.
void openFirstEntry(ui::MainVC& main, bool folder) {
    signInToDemoPortal();
    main.OpenMenu();
    main.OnMainMenuEntrySelected((*main.MainMenu()->ViewModel()->Items)[0]->Entry);
    awaitTopList(main);
    if (folder) {
        auto list = std::dynamic_pointer_cast<ui::NavigationMenuVC>(main.MenuNavigation()->topViewController());
        main.OnNavigationEntrySelected(list->ViewModel()->Items->front()->Entry);
        awaitTopList(main);
    }
    settle();
}

Scene scene(const char* name, std::optional<uikit::UIDeviceOrientation> turn, int menuState) {
    return {name, [turn, menuState](uikit::UIWindow& window) {
                auto main = showMain(window, turn);
                if (menuState == 1) {
                    main->OpenMenu();
                } else if (menuState >= 2) {
                    openFirstEntry(*main, menuState == 3);
                }
                window.layoutIfNeeded();
            }};
}

} // namespace

demo::DemoPortal& demoPortal() {
    static std::unique_ptr<demo::DemoPortal> portal;
    if (!portal) {
        demo::DemoPortalOptions options;
        options.port = 0;
        options.pagePassword = "scenes";
        portal = std::make_unique<demo::DemoPortal>(options);
        portal->start();
        net::NetEnvironment::replace({true});
    }
    return *portal;
}

std::vector<Scene> mainScenes() {
    using uikit::UIDeviceOrientation;
    return {
        scene("main-closed", std::nullopt, 0),
        scene("main-open", std::nullopt, 1),
        scene("main-navigation", std::nullopt, 2),
        scene("main-folder", std::nullopt, 3),
        scene("main-landscape-closed", UIDeviceOrientation::LandscapeLeft, 0),
        scene("main-landscape-navigation", UIDeviceOrientation::LandscapeLeft, 2),
    };
}

} // namespace vantrel::tools
