#pragma once

#include "platform/uikit/UIKit.h"

#include <functional>
#include <string>
#include <vector>

namespace vantrel::tools {

// One picture of a screen in one state. `show` puts the screen into the
// window (already key and visible, at the device's size) and brings it to
// that state; the tool then lets the loop settle and draws the window.
struct Scene {
    std::string name;
    std::function<void(uikit::UIWindow& window)> show;
};

// Every scene, by screen; each screen's file adds its own list.
std::vector<Scene> loginScenes();
std::vector<Scene> welcomeScenes();
std::vector<Scene> mainScenes();

// Runs the main loop for a moment, so that presentations and their
// animations finish.
void settle();

} // namespace vantrel::tools
