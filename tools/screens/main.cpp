// Pictures of the app's screens on a chosen device (see ScreensTool.h for the
// arguments). The tool reads and writes the settings store and keyring of
// its environment: run it through tools/render-screens, which gives it
// private ones.

#include "app/AppClasses.h"
#include "tools/screens/Scene.h"
#include "tools/screens/ScreensTool.h"

#include <vector>

int main(int argc, char* argv[]) {
    using namespace vantrel::tools;
    vantrel::ui::AppClasses::RegisterAll();
    std::vector<Scene> scenes;
    for (auto list : {loginScenes(), welcomeScenes(), mainScenes(), tabScenes()}) {
        for (auto& scene : list) {
            scenes.push_back(std::move(scene));
        }
    }
    return screensMain(argc, argv, std::move(scenes));
}
