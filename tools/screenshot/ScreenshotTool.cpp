/*
 * Takes one picture of a registered view controller class on the X display. `parse` reads the
 * device, the orientation, the settle time, the output file and the class. `shoot` builds a test
 * environment for the device, shows the controller as the root of a turned window, and pumps the
 * loop until frames have stopped for the settle time. It then writes the window's screenshot as a
 * PNG. Wrong arguments exit with 2, and a window that never drew or a `foundation::Error` returns
 * 1.
 */
#include "tools/screenshot/ScreenshotTool.h"

#include "platform/display/Display.h"
#include "platform/display/DisplayWindow.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/runtime/ClassRegistry.h"
#include "platform/uikit/DeviceProfile.h"
#include "platform/uikit/UIDevice.h"
#include "platform/uikit/UIKitClasses.h"
#include "platform/uikit/UIWindow.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/testing/TestEnvironment.h"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace vantrel;

// Defaults to a phone held upright, with 500 ms of quiet; `out` and `controller` have no default
// and are required.
struct Options {
    std::string device = "phone";
    uikit::UIDeviceOrientation orientation = uikit::UIDeviceOrientation::Portrait;
    std::chrono::milliseconds settle{500};
    std::string out;
    std::string controller;
};

[[noreturn]] void usage(const std::string& problem) {
    std::cerr << "vantrel-screenshot: " << problem << "\n"
              << "usage: vantrel-screenshot [--device phone|notched|tablet] [--landscape-left|--landscape-right]\n"
              << "                          [--settle MS] --out FILE.png CONTROLLER_CLASS\n";
    std::exit(2);
}

Options parse(int argc, char** argv) {
    Options options;
    for (int index = 1; index < argc; ++index) {
        std::string_view argument = argv[index];
        auto value = [&]() -> std::string {
            if (index + 1 >= argc) {
                usage(std::string(argument) + " needs a value");
            }
            return argv[++index];
        };
        if (argument == "--device") {
            options.device = value();
        } else if (argument == "--landscape-left") {
            options.orientation = uikit::UIDeviceOrientation::LandscapeLeft;
        } else if (argument == "--landscape-right") {
            options.orientation = uikit::UIDeviceOrientation::LandscapeRight;
        } else if (argument == "--settle") {
            options.settle = std::chrono::milliseconds(std::stoi(value()));
        } else if (argument == "--out") {
            options.out = value();
        } else if (argument.starts_with("--")) {
            usage("unknown option " + std::string(argument));
        } else {
            // Any word without dashes is the class, and a later one replaces an earlier one.
            options.controller = argument;
        }
    }
    if (options.out.empty() || options.controller.empty()) {
        usage("an output file and a controller class are needed");
    }
    return options;
}

int shoot(const Options& options) {
    // The environment lives until `shoot` returns. With immediate completion turned off,
    // animations take their real time, which the quiet wait below then waits out.
    uikit::TestEnvironment environment(uikit::DeviceProfile::named(options.device));
    environment.setAnimationsCompleteImmediately(false);
    display::Display::open();
    auto& registry = uikit::UIKitClasses::registry();
    // Sealed before the controller is created from it by name.
    registry.seal();
    auto controller = std::dynamic_pointer_cast<uikit::UIViewController>(registry.create(options.controller)->appObject());
    if (!controller) {
        // Exits with 2 through `usage`, like other wrong arguments, rather than returning 1.
        usage(options.controller + " is not a view controller class");
    }
    auto window = std::make_shared<uikit::UIWindow>();
    window->setRootViewController(controller);
    window->makeKeyAndVisible();
    // The window is turned after it becomes key and visible and before it is shown, so its first
    // frames are already in the asked orientation.
    window->rotateDevice(options.orientation);
    display::DisplayWindow& shown = display::Display::show(window);

    // Idle once no frame has come for the settle time.
    auto lastFrames = shown.framesDrawn();
    // The quiet timer restarts on every new frame and while none has come. For example, with the
    // default 500 ms and a last frame at 1.2 s, the wait ends at about 1.7 s; it gives up after 60
    // s.
    auto quietSince = std::chrono::steady_clock::now();
    foundation::RunLoop::runUntil(
        [&] {
            auto now = std::chrono::steady_clock::now();
            if (shown.framesDrawn() != lastFrames || lastFrames == 0) {
                lastFrames = shown.framesDrawn();
                quietSince = now;
            }
            return lastFrames > 0 && now - quietSince >= options.settle;
        },
        std::chrono::seconds(60));
    // Reached after the 60 s limit when nothing was drawn at all.
    if (shown.framesDrawn() == 0) {
        std::cerr << "vantrel-screenshot: the window never drew\n";
        return 1;
    }
    shown.screenshot().writePng(options.out);
    display::Display::closeWindows();
    return 0;
}

} // namespace

namespace vantrel::tools {

// Only `foundation::Error` is turned into 1 here; argument problems have already exited with 2
// inside `parse`.
int screenshotMain(int argc, char** argv) {
    Options options = parse(argc, argv);
    try {
        return shoot(options);
    } catch (const vantrel::foundation::Error& error) {
        std::cerr << "vantrel-screenshot: " << error.what() << "\n";
        return 1;
    }
}

} // namespace vantrel::tools
