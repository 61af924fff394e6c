#include "RealInput.h"

#include "platform/display/Display.h"
#include "platform/display/DisplayWindow.h"
#include "platform/display/UIApplicationMain.h"
#include "platform/foundation/NSObject.h"
#include "platform/runtime/ClassRegistry.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIKitClasses.h"
#include "platform/uikit/UIWindow.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/testing/TestEnvironment.h"

#include <gtest/gtest.h>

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
    static inline std::vector<std::string> journal;
    static inline std::string shownTitle;
    static inline int shownWindows = 0;

    void setWindow(std::shared_ptr<UIWindow> window) { window_ = std::move(window); }

    bool didFinishLaunching(std::shared_ptr<UIApplication>, std::shared_ptr<NSObject>) {
        window_->setRootViewController(std::make_shared<UIViewController>());
        window_->makeKeyAndVisible();
        UIApplication::sharedApplication().invokeOnMainThread([window = window_] {
            auto* shown = Display::windowFor(*window);
            shownWindows = static_cast<int>(Display::windows().size());
            if (!shown) {
                UIApplication::sharedApplication().terminate();
                return;
            }
            shownTitle = gtk_window_get_title(shown->gtkWindow());
            RealInput(shown->gtkWindow()).closeWindow();
        });
        return true;
    }

    void willTerminate(std::shared_ptr<UIApplication>) { journal.push_back("will terminate"); }

private:
    std::shared_ptr<UIWindow> window_;
};

TEST(ApplicationTest, MainShowsTheKeyWindowOnTheScreenAndClosingItEndsTheLoop) {
    TestEnvironment environment{DeviceProfile::phone()};
    auto& registry = UIKitClasses::registry();
    registry.registerClass(NativeClass("ClosingDelegate", "NSObject")
                               .adopt("UIApplicationDelegate")
                               .method("setWindow:", &ClosingDelegate::setWindow)
                               .method("application:didFinishLaunchingWithOptions:",
                                       &ClosingDelegate::didFinishLaunching)
                               .method("applicationWillTerminate:", &ClosingDelegate::willTerminate)
                               .init([] { return std::make_unique<ClosingDelegate>(); }));
    g_set_application_name("Closing");
    char name[] = "display_app_tests";
    char* argv[] = {name, nullptr};

    EXPECT_EQ(vantrel::display::UIApplicationMain(1, argv, std::nullopt, "ClosingDelegate"), 0);

    EXPECT_EQ(ClosingDelegate::shownWindows, 1);
    EXPECT_EQ(ClosingDelegate::shownTitle, "Closing");
    EXPECT_EQ(ClosingDelegate::journal, std::vector<std::string>{"will terminate"});
    EXPECT_TRUE(Display::windows().empty());
}

} // namespace
