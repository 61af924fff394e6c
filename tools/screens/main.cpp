// Draws the app's screens, headless, into PNG files: every scene on every
// device profile asked for, at the profile's scale or at a given one.
//
//   render-screens --out DIR [--device phone|notched|tablet]... [--scale N] [scene-prefix]...
//
// The tool reads and writes the settings store and keyring of its
// environment: run it through tools/render-screens, which gives it private ones.

#include "app/AppClasses.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/UIKit.h"
#include "platform/uikit/UIEnvironment.h"
#include "platform/uikit/drawing/Renderer.h"
#include "tools/screens/Scene.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

using namespace vantrel;

namespace vantrel::tools {

void settle() {
    foundation::RunLoop::runUntil([] { return false; }, std::chrono::milliseconds(100));
}

} // namespace vantrel::tools

int main(int argc, char* argv[]) {
    std::filesystem::path out;
    std::vector<std::string> devices;
    std::vector<std::string> prefixes;
    std::optional<double> scale;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (arg == "--device" && i + 1 < argc) {
            devices.emplace_back(argv[++i]);
        } else if (arg == "--scale" && i + 1 < argc) {
            scale = std::atof(argv[++i]);
        } else {
            prefixes.push_back(arg);
        }
    }
    if (out.empty()) {
        std::cerr << "usage: render-screens --out DIR [--device NAME]... [--scale N] [scene-prefix]...\n";
        return 2;
    }
    if (devices.empty()) {
        devices = {"phone", "tablet"};
    }
    std::filesystem::create_directories(out);

    std::vector<tools::Scene> scenes = tools::loginScenes();
    for (auto& scene : tools::welcomeScenes()) {
        scenes.push_back(std::move(scene));
    }
    for (auto& scene : tools::mainScenes()) {
        scenes.push_back(std::move(scene));
    }

    ui::AppClasses::RegisterAll();
    int written = 0;
    for (const std::string& device : devices) {
        uikit::UIEnvironment::replace({uikit::DeviceProfile::named(device), true});
        for (const tools::Scene& scene : scenes) {
            bool wanted = prefixes.empty();
            for (const auto& prefix : prefixes) {
                wanted = wanted || scene.name.starts_with(prefix);
            }
            if (!wanted) {
                continue;
            }
            auto window = std::make_shared<uikit::UIWindow>(uikit::UIScreen::mainScreen().bounds());
            window->makeKeyAndVisible();
            scene.show(*window);
            tools::settle();
            window->layoutIfNeeded();
            uikit::Snapshot picture = scale ? uikit::Renderer::snapshotView(*window, *scale)
                                            : uikit::Renderer::snapshotView(*window);
            std::filesystem::path file = out / (scene.name + "-" + device + ".png");
            picture.writePng(file);
            std::cout << file.string() << "\n";
            ++written;
        }
    }
    return written > 0 ? 0 : 1;
}
