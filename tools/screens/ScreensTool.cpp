/*
 * Draws chosen scenes into PNG files, once for each device profile asked for. `screensMain` parses
 * the arguments, narrows the given scenes with `chosen`, seals the class registry and creates the
 * output folder. For each device it then replaces the UI environment and calls `draw` on every
 * scene. `draw` either snapshots the window headless after `settle`, or shows it on the display
 * and waits in `awaitQuiet` until its frames stop. A `foundation::Error` ends the run with 1, and
 * `usage` ends it with 2.
 */
#include "tools/screens/ScreensTool.h"

#include "platform/display/Display.h"
#include "platform/display/DisplayWindow.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/RunLoop.h"
#include "platform/runtime/ClassRegistry.h"
#include "platform/uikit/DeviceProfile.h"
#include "platform/uikit/UIDevice.h"
#include "platform/uikit/UIEnvironment.h"
#include "platform/uikit/UIKitClasses.h"
#include "platform/uikit/drawing/Renderer.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel::tools {

// The condition is never met, so the loop always runs the whole 100 ms.
void settle() {
    foundation::RunLoop::runUntil([] { return false; }, std::chrono::milliseconds(100));
}

namespace {

// `out` is required. `devices` falls back to phone and tablet, and `wanted` holds both scene
// prefixes and `class:` names. An unset `scale` keeps the device's own scale, and `settle` is used
// only when the picture comes from a real window.
struct Options {
    std::filesystem::path out;
    std::vector<std::string> devices;
    std::vector<std::string> wanted;
    std::optional<double> scale;
    std::optional<uikit::UIDeviceOrientation> orientation;
    bool window = false;
    std::chrono::milliseconds settle{500};
};

// Exits with 2 and never returns, so `parse` and the `value` lambda need no error path after
// calling it.
[[noreturn]] void usage(const std::string& problem) {
    std::cerr << "vantrel-screens: " << problem << "\n"
              << "usage: vantrel-screens --out DIR [--device phone|notched|tablet]... [--scale N]\n"
              << "                       [--landscape-left|--landscape-right] [--window] [--settle MS]\n"
              << "                       [SCENE-PREFIX | class:NAME]...\n";
    std::exit(2);
}

Options parse(int argc, char** argv) {
    Options options;
    for (int index = 1; index < argc; ++index) {
        std::string_view argument = argv[index];
        // Moves `index` past the value it returns, so the loop never reads that value as an
        // argument of its own; an option given last with no value ends in `usage`.
        auto value = [&]() -> std::string {
            if (index + 1 >= argc) {
                usage(std::string(argument) + " needs a value");
            }
            return argv[++index];
        };
        if (argument == "--out") {
            options.out = value();
        } else if (argument == "--device") {
            options.devices.push_back(value());
        } else if (argument == "--scale") {
            options.scale = std::atof(value().c_str());
        } else if (argument == "--landscape-left") {
            options.orientation = uikit::UIDeviceOrientation::LandscapeLeft;
        } else if (argument == "--landscape-right") {
            options.orientation = uikit::UIDeviceOrientation::LandscapeRight;
        } else if (argument == "--window") {
            options.window = true;
        } else if (argument == "--settle") {
            options.settle = std::chrono::milliseconds(std::atoi(value().c_str()));
        } else if (argument.starts_with("--")) {
            usage("unknown option " + std::string(argument));
        } else {
            options.wanted.emplace_back(argument);
        }
    }
    if (options.out.empty()) {
        usage("an output folder is needed");
    }
    if (options.devices.empty()) {
        options.devices = {"phone", "tablet"};
    }
    return options;
}

// The screen of a registered controller class at the window's root.
Scene classScene(const std::string& className) {
    // The class is created by name each time `show` runs. A class that is not a view controller
    // raises a `foundation::Error`, which `screensMain` turns into exit code 1.
    return {className, [className](uikit::UIWindow& window) {
                auto controller = std::dynamic_pointer_cast<uikit::UIViewController>(
                    uikit::UIKitClasses::registry().create(className)->appObject());
                if (!controller) {
                    foundation::raiseError("vantrel-screens", className + " is not a view controller class");
                }
                window.setRootViewController(controller);
            }};
}

// Puts `class:` scenes first, in the order asked, with the six-letter prefix stripped. The
// matching given scenes follow in their own order. For example, `class:Foo login` gives Foo, then
// `login-empty`, `login-filled` and so on.
std::vector<Scene> chosen(const Options& options, std::vector<Scene> scenes) {
    std::vector<Scene> picked;
    std::vector<std::string> prefixes;
    for (const auto& wanted : options.wanted) {
        if (wanted.starts_with("class:")) {
            picked.push_back(classScene(wanted.substr(6)));
        } else {
            prefixes.push_back(wanted);
        }
    }
    // When only class names were asked for, none of the given scenes is taken.
    if (prefixes.empty() && !picked.empty()) {
        return picked;
    }
    for (auto& scene : scenes) {
        // Without a name asked for, scenes with web pages come only with --window.
        bool wanted = prefixes.empty() && (options.window || !scene.needsWindow);
        for (const auto& prefix : prefixes) {
            wanted = wanted || scene.name.starts_with(prefix);
        }
        if (wanted) {
            picked.push_back(std::move(scene));
        }
    }
    return picked;
}

// Pumps the loop until the window has drawn and then stayed quiet a while.
bool awaitQuiet(display::DisplayWindow& shown, std::chrono::milliseconds quiet) {
    // The quiet timer restarts whenever the frame count changes or no frame has come yet. With a
    // settle of 500 ms and frames until 300 ms, it returns at about 800 ms. After 60 s it gives up
    // and reports only whether any frame was drawn.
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
        std::chrono::seconds(60));
    return shown.framesDrawn() > 0;
}

uikit::Snapshot draw(const Options& options, const Scene& scene) {
    // Each scene starts turned as asked, whatever the one before left: its
    // window takes the screen so turned and its screens load in it.
    uikit::UIApplication::sharedApplication().setDeviceOrientation(
        options.orientation.value_or(uikit::UIDeviceOrientation::Portrait));
    // The window is created after the turn, so it takes the screen's bounds in that orientation.
    auto window = std::make_shared<uikit::UIWindow>(uikit::UIScreen::mainScreen().bounds());
    window->makeKeyAndVisible();
    // The headless path draws the view tree directly: `settle` lets presentations finish, and the
    // extra layout pass fixes the final frames before the snapshot.
    if (!options.window && !scene.needsWindow) {
        scene.show(*window);
        settle();
        window->layoutIfNeeded();
        return options.scale ? uikit::Renderer::snapshotView(*window, *options.scale)
                             : uikit::Renderer::snapshotView(*window);
    }
    display::Display::open();
    display::DisplayWindow& shown = display::Display::show(window);
    scene.show(*window);
    // The picture is read back from the shown window, and its windows are closed afterwards, so
    // each scene's window is drawn alone.
    if (!awaitQuiet(shown, options.settle)) {
        foundation::raiseError("vantrel-screens", "the window never drew");
    }
    uikit::Snapshot picture = shown.screenshot();
    display::Display::closeWindows();
    return picture;
}

std::string orientationSuffix(const Options& options) {
    if (!options.orientation) {
        return "";
    }
    return *options.orientation == uikit::UIDeviceOrientation::LandscapeLeft ? "-landscape-left"
                                                                              : "-landscape-right";
}

} // namespace

int screensMain(int argc, char** argv, std::vector<Scene> scenes) {
    Options options = parse(argc, argv);
    scenes = chosen(options, std::move(scenes));
    // Returns 1 before any folder or file is made when no scene matched.
    if (scenes.empty()) {
        std::cerr << "vantrel-screens: no scene of those names\n";
        return 1;
    }
    // Sealed once, before any scene runs, including the `class:` scenes that create from it.
    uikit::UIKitClasses::registry().seal();
    std::filesystem::create_directories(options.out);
    try {
        for (const std::string& device : options.devices) {
            // In a real window, animations take their time as on the device.
            uikit::UIEnvironment::replace({uikit::DeviceProfile::named(device), !options.window});
            for (const Scene& scene : scenes) {
                uikit::Snapshot picture = draw(options, scene);
                // For example, `login-empty` on `phone` with `--landscape-left` is written as
                // `login-empty-phone-landscape-left.png`.
                std::filesystem::path file = options.out / (scene.name + "-" + device + orientationSuffix(options) + ".png");
                picture.writePng(file);
                std::cout << file.string() << "\n";
            }
        }
    } catch (const foundation::Error& error) {
        std::cerr << "vantrel-screens: " << error.what() << "\n";
        return 1;
    }
    return 0;
}

} // namespace vantrel::tools
