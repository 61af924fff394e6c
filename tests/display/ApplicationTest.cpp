/*
 * Runs whole application launches on a real display. Each test names a registered delegate class
 * to WindowedApplicationMain, which creates it, lets it show a key window and returns once the
 * loop ends. ClosingDelegate closes its window through real input, FirstFrameDelegate records when
 * work queued for after the first frame runs, and BoxScreen is drawn by the screens tool into a
 * PNG whose pixels are then checked. Delegates hand their results back through static members,
 * because the registry creates them rather than the test. Every test registers the classes first.
 */
#include "RealInput.h"

#include "platform/display/Display.h"
#include "platform/display/DisplayWindow.h"
#include "platform/display/WindowedApplicationMain.h"
#include "platform/foundation/NSObject.h"
#include "platform/runtime/ClassRegistry.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIKitClasses.h"
#include "platform/uikit/UIWindow.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/drawing/UIColor.h"
#include "platform/uikit/testing/TestEnvironment.h"
#include "tests/support/TempHome.h"
#include "tools/screens/ScreensTool.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

using namespace vantrel::uikit;
using vantrel::display::Display;
using vantrel::foundation::NSObject;
using vantrel::runtime::NativeClass;

namespace {

// The application delegate of these tests: launches as the app's does, then
// checks the window on the screen and closes it as a user would.
class ClosingDelegate : public NSObject {
public:
    // These are static because the registry's init creates the instance and the test reads them
    // after main returns. shownTitle and shownWindows are overwritten by each launch, while
    // journal only grows.
    static inline std::vector<std::string> journal;
    static inline std::string shownTitle;
    static inline int shownWindows = 0;

    void setWindow(std::shared_ptr<UIWindow> window) { window_ = std::move(window); }

    bool didFinishLaunching(std::shared_ptr<UIApplication>, std::shared_ptr<NSObject>) {
        window_->setRootViewController(std::make_shared<UIViewController>());
        window_->makeKeyAndVisible();
        // The check is queued to the main thread so it runs once the loop is going. If no display
        // window exists, terminate ends the loop, so the test fails on its checks rather than
        // hanging.
        UIApplication::sharedApplication().invokeOnMainThread([window = window_] {
            auto* shown = Display::windowFor(*window);
            // All display windows are counted, not only this one's, so the test can require
            // exactly one.
            shownWindows = static_cast<int>(Display::windows().size());
            if (!shown) {
                UIApplication::sharedApplication().terminate();
                return;
            }
            shownTitle = gtk_window_get_title(shown->gtkWindow());
            // The loop is expected to end from this close alone, and willTerminate is logged on
            // the way out.
            RealInput(shown->gtkWindow()).closeWindow();
        });
        return true;
    }

    void willTerminate(std::shared_ptr<UIApplication>) { journal.push_back("will terminate"); }

private:
    std::shared_ptr<UIWindow> window_;
};

// Asks, as it launches, for work after the first frame, and records when it ran.
class FirstFrameDelegate : public NSObject {
public:
    static inline std::vector<std::string> journal;

    void setWindow(std::shared_ptr<UIWindow> window) { window_ = std::move(window); }

    bool didFinishLaunching(std::shared_ptr<UIApplication>, std::shared_ptr<NSObject>) {
        window_->setRootViewController(std::make_shared<UIViewController>());
        window_->makeKeyAndVisible();
        // "launched" is pushed after this request is made, so seeing it first in the journal shows
        // that the work waited.
        Display::afterFirstFrame([window = window_] {
            auto* shown = Display::windowFor(*window);
            journal.push_back(shown && shown->framesDrawn() > 0 ? "after a frame" : "before any frame");
            // The first frame has already passed, so the test expects this to run at once: "later,
            // at once" lands before "asked again".
            Display::afterFirstFrame([] { journal.push_back("later, at once"); });
            journal.push_back("asked again");
            UIApplication::sharedApplication().terminate();
        });
        journal.push_back("launched");
        return true;
    }

private:
    std::shared_ptr<UIWindow> window_;
};

// A screen of one colour with a box at its top left.
class BoxScreen : public UIViewController {
public:
    void viewDidLoad() override {
        view()->setBackgroundColor(UIColor::colorWithRed(0, 0, 1, 1));
        auto box = std::make_shared<UIView>(CGRect{0, 0, 40, 40});
        box->setBackgroundColor(UIColor::redColor());
        view()->addSubview(box);
    }
};

// Once, before the first test closes registration.
void registerTestClasses() {
    // The static initializer runs once per process, so every test may call this function.
    static bool registered = [] {
        auto& registry = UIKitClasses::registry();
        registry.registerClass(NativeClass("ClosingDelegate", "NSObject")
                                   .adopt("UIApplicationDelegate")
                                   .method("setWindow:", &ClosingDelegate::setWindow)
                                   .method("application:didFinishLaunchingWithOptions:",
                                           &ClosingDelegate::didFinishLaunching)
                                   .method("applicationWillTerminate:", &ClosingDelegate::willTerminate)
                                   .init([] { return std::make_unique<ClosingDelegate>(); }));
        registry.registerClass(NativeClass("FirstFrameDelegate", "NSObject")
                                   .adopt("UIApplicationDelegate")
                                   .method("setWindow:", &FirstFrameDelegate::setWindow)
                                   .method("application:didFinishLaunchingWithOptions:",
                                           &FirstFrameDelegate::didFinishLaunching)
                                   .init([] { return std::make_unique<FirstFrameDelegate>(); }));
        registry.registerClass(NativeClass("BoxScreen", "UIViewController")
                                   .method("viewDidLoad", &BoxScreen::viewDidLoad)
                                   .init([] { return std::make_unique<BoxScreen>(); }));
        return true;
    }();
    (void)registered;
}

TEST(ApplicationTest, MainShowsTheKeyWindowOnTheScreenAndClosingItEndsTheLoop) {
    registerTestClasses();
    TestEnvironment environment{DeviceProfile::phone()};
    g_set_application_name("Closing");
    // argv is built from writable char arrays, as main would receive it.
    char name[] = "display_app_tests";
    char* argv[] = {name, nullptr};

    EXPECT_EQ(vantrel::display::WindowedApplicationMain(1, argv, std::nullopt, "ClosingDelegate"), 0);

    EXPECT_EQ(ClosingDelegate::shownWindows, 1);
    EXPECT_EQ(ClosingDelegate::shownTitle, "Closing");
    EXPECT_EQ(ClosingDelegate::journal, std::vector<std::string>{"will terminate"});
    EXPECT_TRUE(Display::windows().empty());
}

// GTK set up ahead, as a program starting workers does: its options are taken
// out once and still count when the display opens; the rest stays.
TEST(ApplicationTest, GtkSetUpAheadTakesItsOptionsOutAndTheDisplayStillOpens) {
    registerTestClasses();
    TestEnvironment environment{DeviceProfile::phone()};
    char name[] = "display_app_tests";
    char gtkOption[] = "--class=PreparedClass";
    char own[] = "--own-option";
    char* argv[] = {name, gtkOption, own, nullptr};
    int argc = 3;
    char** arguments = argv;

    // GTK's own options are removed from argc and argv in place: 3 becomes 2, and --own-option
    // moves to index 1. The --class value must still be in force later, as gdk_get_program_class
    // shows.
    vantrel::display::PrepareDisplay(argc, arguments);
    ASSERT_EQ(argc, 2);
    EXPECT_STREQ(arguments[1], "--own-option");

    EXPECT_EQ(vantrel::display::WindowedApplicationMain(argc, arguments, std::nullopt, "ClosingDelegate"), 0);
    EXPECT_STREQ(gdk_get_program_class(), "PreparedClass");
    EXPECT_EQ(ClosingDelegate::shownWindows, 1);
    EXPECT_TRUE(Display::windows().empty());
}

TEST(ApplicationTest, WorkAskedForAfterTheFirstFrameWaitsForItAndLaterAsksRunAtOnce) {
    registerTestClasses();
    TestEnvironment environment{DeviceProfile::phone()};
    char name[] = "display_app_tests";
    char* argv[] = {name, nullptr};

    EXPECT_EQ(vantrel::display::WindowedApplicationMain(1, argv, std::nullopt, "FirstFrameDelegate"), 0);

    EXPECT_EQ(FirstFrameDelegate::journal,
              (std::vector<std::string>{"launched", "after a frame", "later, at once", "asked again"}));
}

TEST(ApplicationTest, TheScreensToolWritesAScreenAsShownOnTheChosenDevice) {
    registerTestClasses();
    TestEnvironment keep;
    vantrel::testing::TempHome home;
    std::string folder = (std::filesystem::path(g_get_home_dir()) / "shots").string();
    std::string out = folder + "/BoxScreen-tablet-landscape-left.png";
    // The PNG is named from the class, the device and the orientation, which is why out is spelled
    // out above.
    std::vector<std::string> arguments{"vantrel-screens", "--device",   "tablet", "--landscape-left", "--window",
                                       "--settle",        "50",         "--out",  folder,             "class:BoxScreen"};
    std::vector<char*> argv;
    for (auto& argument : arguments) {
        argv.push_back(argument.data());
    }

    ASSERT_EQ(vantrel::tools::screensMain(static_cast<int>(argv.size()), argv.data(), {}), 0);

    cairo_surface_t* picture = cairo_image_surface_create_from_png(out.c_str());
    ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
    // A tablet in landscape is expected to be 1024 by 768.
    EXPECT_EQ(cairo_image_surface_get_width(picture), 1024);
    EXPECT_EQ(cairo_image_surface_get_height(picture), 768);
    // The pixel is read from row y at y times stride, 4 bytes a pixel. Masking off the top byte of
    // cairo's native-order 32-bit pixel leaves red, green and blue, with red in bits 16 to 23.
    auto pixel = [&](int x, int y) {
        cairo_surface_flush(picture);
        const unsigned char* row = cairo_image_surface_get_data(picture) + y * cairo_image_surface_get_stride(picture);
        return *reinterpret_cast<const std::uint32_t*>(row + 4 * x) & 0xffffff;
    };
    // The red box spans 0 to 40, so (10, 10) lies inside it, and (1000, 700) is on the blue
    // background.
    EXPECT_EQ(pixel(10, 10), 0xff0000u);
    EXPECT_EQ(pixel(1000, 700), 0x0000ffu);
    cairo_surface_destroy(picture);
    // The tool leaves its orientation on the shared device, so the orientation is checked and then
    // put back to portrait for later tests.
    EXPECT_EQ(UIDevice::currentDevice().orientation(), UIDeviceOrientation::LandscapeLeft);
    UIDevice::currentDevice().setOrientation(UIDeviceOrientation::Portrait);
}

} // namespace
