/*
 * Prepares a whole app process for a screen benchmark. The constructor opens the display,
 * registers the app's classes, seals the registry, takes the network as reachable and listens to
 * the diagnostic log. show puts a controller in its own key window. openPage clears a flag, opens
 * a dashboard in a tab, and runs the loop until the log's navigation-finished line sets that flag
 * or the timeout passes.
 */
#include "tools/bench/BenchScreen.h"

#include "app/AppClasses.h"
#include "app/AppConstants.h"
#include "core/DashboardVM.h"
#include "platform/display/Display.h"
#include "platform/foundation/DiagnosticLog.h"
#include "platform/foundation/NSURL.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/NetEnvironment.h"
#include "platform/uikit/UIKitClasses.h"

namespace vantrel::bench {

BenchScreen::BenchScreen() {
    display::Display::open();
    ui::AppClasses::RegisterAll();
    uikit::UIKitClasses::registry().seal();
    net::NetEnvironment::replace({true});
    foundation::DiagnosticLog::setSink([this](std::string_view line) {
        // The flag stays set once the finished line has been seen, whatever lines follow, until
        // openPage clears it for the next page.
        finished_ = finished_ || line == ui::constants::NavigationFinishedLine;
    });
}

display::DisplayWindow& BenchScreen::show(std::shared_ptr<uikit::UIViewController> root) {
    window_ = std::make_shared<uikit::UIWindow>();
    window_->setRootViewController(std::move(root));
    window_->makeKeyAndVisible();
    return display::Display::show(window_);
}

bool BenchScreen::openPage(ui::TabsVC& tabs, const std::string& address, std::chrono::seconds timeout) {
    finished_ = false;
    tabs.OpenPage(std::make_shared<core::DashboardVM>(foundation::NSURL::URLWithString(address), "Bench", "bench"));
    return foundation::RunLoop::runUntil([this] { return finished_; }, timeout);
}

} // namespace vantrel::bench
