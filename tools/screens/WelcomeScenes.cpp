/*
 * Builds four scenes of the welcome screen. Each one pins the clock to a fixed hour of today while
 * the screen is created and laid out, then restores the default environment.
 */
#include "app/AppClasses.h"
#include "app/screens/WelcomeWindowVC.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/FoundationEnvironment.h"
#include "platform/uikit/UIKit.h"
#include "tools/screens/Scene.h"

#include <chrono>
#include <ctime>

namespace vantrel::tools {

namespace {

// Today at the hour, local time.
foundation::Clock::TimePoint todayAt(int hour) {
    // Takes today's local date, sets the time to the hour with zero minutes and seconds, and
    // converts back through `mktime`. For example, 14 gives today at 14:00:00 local time.
    std::time_t now = std::time(nullptr);
    std::tm local = *std::localtime(&now);
    local.tm_hour = hour;
    local.tm_min = 0;
    local.tm_sec = 0;
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

Scene at(const char* name, int hour) {
    return {name, [hour](uikit::UIWindow& window) {
                foundation::FoundationEnvironment::replace({todayAt(hour)});
                auto screen = ui::AppClasses::Make<ui::WelcomeWindowVC>();
                auto navigation = std::make_shared<uikit::UINavigationController>(screen);
                navigation->setNavigationBarHidden(true, false);
                window.setRootViewController(navigation);
                window.layoutIfNeeded();
                // Resetting here means later scenes, and the loop run by `settle`, see the default
                // clock again.
                foundation::FoundationEnvironment::replace({});
            }};
}

} // namespace

std::vector<Scene> welcomeScenes() {
    return {at("welcome-morning", 8), at("welcome-day", 14), at("welcome-evening", 20), at("welcome-night", 23)};
}

} // namespace vantrel::tools
