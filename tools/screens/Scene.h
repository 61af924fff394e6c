#pragma once

#include "platform/uikit/UIKit.h"

#include <functional>
#include <string>
#include <vector>

namespace vantrel::demo {
class DemoPortal;
} // namespace vantrel::demo

namespace vantrel::tools {

// One picture of a screen in one state. `show` puts the screen into the
// window (already key and visible, at the device's size, and already on the
// X display when drawn in the real window) and brings it to that state; the
// tool then lets the loop settle and draws the window. A scene with web
// content is drawn in the real window, where web views show their pages.
struct Scene {
    std::string name;
    std::function<void(uikit::UIWindow& window)> show;
    bool needsWindow = false;
};

// The app's scenes, by screen; each screen's file adds its own list.
std::vector<Scene> loginScenes();
std::vector<Scene> welcomeScenes();
std::vector<Scene> mainScenes();
std::vector<Scene> tabScenes();

// The demo portal the scenes show, started (and taken as reachable) at the
// first call; its page credential is "scenes".
demo::DemoPortal& demoPortal();

// Runs the main loop for a moment, so that presentations and their
// animations finish.
void settle();

} // namespace vantrel::tools
