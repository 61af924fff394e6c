#pragma once

// The app's screens in a shown window, for the benchmarks that run them as a
// whole process: the display open, the app's classes registered, the network
// taken as reachable, and a dashboard's loads heard from the diagnostic log.

#include "app/screens/TabsVC.h"
#include "platform/display/DisplayWindow.h"
#include "platform/uikit/UIKit.h"

#include <chrono>
#include <memory>
#include <string>

namespace vantrel::bench {

class BenchScreen {
public:
    // Made before any of the app's screens.
    BenchScreen();

    // The controller in a window of its own, made key and shown.
    display::DisplayWindow& show(std::shared_ptr<uikit::UIViewController> root);
    uikit::UIWindow& window() { return *window_; }

    // Opens the page in a tab of the tabs and waits until its dashboard has
    // finished loading; false at the time-out.
    bool openPage(ui::TabsVC& tabs, const std::string& address, std::chrono::seconds timeout);

private:
    std::shared_ptr<uikit::UIWindow> window_;
    bool finished_ = false;
};

} // namespace vantrel::bench
