/*
 * Runs UIApplicationMain with an app delegate class named "TestAppDelegate" in the UIKit class
 * registry, and checks what the launch and the run loop deliver. It checks the order of the
 * delegate's life-cycle messages, and how an exception leaves the loop or stops at the registry's
 * selector boundary. It also checks rotation notices to a registered controller and the status bar
 * view returned by valueForKey. Finally it checks the screen bounds, safe-area insets and status
 * bar for each device profile and orientation. TestDelegate and TestScreen log every notice in a
 * journal and raise at the notice named by failIn. SetUp and TearDown reset the delegate's static
 * failIn and afterLaunch, so no test's settings carry into the next one.
 */
#include "WindowFixture.h"

#include "platform/foundation/Error.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UnhandledErrors.h"
#include "platform/runtime/ClassRegistry.h"
#include "platform/uikit/DeviceProfile.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIApplicationMain.h"
#include "platform/uikit/UIKitClasses.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace vantrel::uikit;
using vantrel::foundation::Error;
using vantrel::foundation::NSObject;
using vantrel::runtime::ClassRegistry;
using vantrel::runtime::NativeClass;
using vantrel::runtime::NativeObject;

namespace {

// Raised by the test classes where a test asks them to fail.
[[noreturn]] void fail(const std::string& where) {
    // Raises with category "test" and the message "failed in " plus the notice, which the tests
    // compare against word for word.
    vantrel::foundation::raiseError("test", "failed in " + where);
}

// Formats a size as width "x" height; for example, a 375 by 667 size gives "375x667".
std::string describe(CGSize size) {
    std::ostringstream text;
    text << size.width << "x" << size.height;
    return text.str();
}

// An app controller class, registered as "TestScreen"; notes its notices.
class TestScreen : public UIViewController {
public:
    // Only viewDidLoad is also registered as a selector; the other notices reach the screen
    // through these C++ overrides.
    void viewDidLoad() override { note("load"); }
    void viewWillAppear(bool) override { note("appear"); }
    void viewDidLayoutSubviews() override { ++layouts; }
    void didReceiveMemoryWarning() override { note("memory warning"); }
    // Records the target orientation as its integer value together with the view's size at that
    // moment. The rotation test expects the size before the turn here and the size after the turn
    // in didRotate.
    void willRotateToInterfaceOrientation(UIInterfaceOrientation orientation, double) override {
        note("will rotate to " + std::to_string(static_cast<int>(orientation)) + " at " +
             describe(view()->bounds().size));
    }
    void didRotateFromInterfaceOrientation(UIInterfaceOrientation orientation) override {
        note("did rotate from " + std::to_string(static_cast<int>(orientation)) + " at " +
             describe(view()->bounds().size));
    }

    std::vector<std::string> journal;
    // Counts layout passes; the registry test only needs at least one after layoutIfNeeded.
    int layouts = 0;
    // The notice in which to raise.
    std::string failIn;

private:
    void note(const std::string& notice) {
        journal.push_back(notice);
        // The empty check is needed because every string starts with "", so an empty failIn would
        // otherwise raise on every notice.
        if (notice.starts_with(failIn) && !failIn.empty()) {
            fail(notice);
        }
    }
};

// The application delegate class, registered as "TestAppDelegate": does at
// launch what the app's does, and notes every message in order.
class TestDelegate : public NSObject {
public:
    // Set by a test: where the delegate, or the screen it makes, raises, and
    // what runs from the loop after the launch.
    static inline std::string failIn;
    // Queued onto the main thread from didFinishLaunching, so it runs from the loop only after the
    // launch has returned.
    static inline std::function<void()> afterLaunch;

    std::shared_ptr<UIWindow> window() const { return window_; }
    void setWindow(std::shared_ptr<UIWindow> window) {
        // Logged before the window is stored; the expected journal requires "setWindow:" to come
        // before "launch".
        note("setWindow:");
        window_ = std::move(window);
    }

    bool didFinishLaunching(std::shared_ptr<UIApplication> application, std::shared_ptr<NSObject> options) {
        // Builds the entry from three things: whether the window was already set, whether the
        // application passed in is the shared one, and whether options were given. The expected
        // "launch with a window" means the window was set, the shared application was passed and
        // no options came.
        note(std::string("launch") + (window_ ? " with a window" : " without a window") +
             (application.get() == &UIApplication::sharedApplication() ? "" : " from another application") +
             (options ? " and options" : ""));
        // Created through the registry by name, so the screen's viewDidLoad is reached through the
        // registered selector; appObject() yields the C++ TestScreen.
        screen = std::dynamic_pointer_cast<TestScreen>(
            UIKitClasses::registry().create("TestScreen")->appObject());
        // Passes the test's failure point on to the screen, so failIn "load" raises inside the
        // screen's viewDidLoad during the launch.
        screen->failIn = failIn;
        window_->setRootViewController(std::make_shared<UINavigationController>(screen));
        // Showing the window loads the screen inside the navigation controller and makes it
        // appear, which gives the journal entries "load" and "appear".
        window_->makeKeyAndVisible();
        if (afterLaunch) {
            UIApplication::sharedApplication().invokeOnMainThread(afterLaunch);
        }
        return true;
    }

    // The five notices of the life cycle, by selector.
    static void registerNotice(NativeClass& nativeClass, const std::string& selector) {
        // Each life-cycle selector logs its own name, plus " (other)" when a different application
        // object sends it.
        nativeClass.method(selector, [selector](TestDelegate& delegate, std::shared_ptr<UIApplication> application) {
            delegate.note(selector + (application.get() == &UIApplication::sharedApplication() ? "" : " (other)"));
        });
    }

    std::vector<std::string> journal;
    std::shared_ptr<TestScreen> screen;

private:
    void note(const std::string& message) {
        journal.push_back(message);
        if (!failIn.empty() && message.starts_with(failIn)) {
            fail(message);
        }
    }

    std::shared_ptr<UIWindow> window_;
};

// Registered once into the shared registry, before any test runs
// UIApplicationMain, which closes registration.
void registerTestClasses() {
    // The function-local static runs its body only once per process, although SetUp calls this
    // function before every test.
    static bool registered = [] {
        ClassRegistry& registry = UIKitClasses::registry();
        NativeClass delegate("TestAppDelegate", "NSObject");
        // Declares the UIApplicationDelegate protocol and a strong "window" property with its
        // getter and setter. It also declares the launch selector and an initializer that builds a
        // TestDelegate.
        delegate.adopt("UIApplicationDelegate")
            .property("window", "UIWindow", "strong,nonatomic")
            .method("window", &TestDelegate::window)
            .method("setWindow:", &TestDelegate::setWindow)
            .method("application:didFinishLaunchingWithOptions:", &TestDelegate::didFinishLaunching)
            .init([] { return std::make_unique<TestDelegate>(); });
        for (const char* selector : {"applicationWillResignActive:", "applicationDidEnterBackground:",
                                     "applicationWillEnterForeground:", "applicationDidBecomeActive:",
                                     "applicationWillTerminate:"}) {
            TestDelegate::registerNotice(delegate, selector);
        }
        registry.registerClass(std::move(delegate));
        // Only viewDidLoad is registered for TestScreen.
        registry.registerClass(NativeClass("TestScreen", "UIViewController")
                                   .method("viewDidLoad", &TestScreen::viewDidLoad)
                                   .init([] { return std::make_unique<TestScreen>(); }));
        return true;
    }();
    (void)registered;
}

class AppLaunchTest : public WindowFixture {
protected:
    void SetUp() override {
        // Registration comes before the fixture's own SetUp, so the classes are known before any
        // UIApplicationMain call.
        registerTestClasses();
        WindowFixture::SetUp();
        TestDelegate::failIn.clear();
        TestDelegate::afterLaunch = nullptr;
    }

    void TearDown() override {
        TestDelegate::failIn.clear();
        TestDelegate::afterLaunch = nullptr;
        WindowFixture::TearDown();
    }

    static TestDelegate& delegate() {
        // Finds the delegate object that UIApplicationMain created from its class name; the
        // dynamic_cast throws if it is not a TestDelegate.
        return dynamic_cast<TestDelegate&>(*UIApplication::sharedApplication().delegate()->appObject());
    }
};

int runApplication() {
    char name[] = "uikit_app_tests";
    char* argv[] = {name, nullptr};
    // argc is 1 with a null-terminated argv. No principal class name is given, and the delegate
    // class is named by its registry name.
    return UIApplicationMain(1, argv, std::nullopt, "TestAppDelegate");
}

} // namespace

TEST_F(AppLaunchTest, TheDelegateFoundByNameGetsTheWindowBeforeTheLaunchAndEveryNoticeInOrder) {
    auto& application = UIApplication::sharedApplication();
    // Runs from the loop once the launch is done. It expects the Active state, then sends the app
    // to the background, back to the foreground, and terminates it, producing the resign,
    // background, foreground, active and terminate notices in the journal.
    TestDelegate::afterLaunch = [&application] {
        EXPECT_EQ(application.applicationState(), UIApplicationState::Active);
        application.enterBackground();
        application.enterForeground();
        application.terminate();
    };
    // UIApplicationMain returns 0 once terminate() ends the loop.
    EXPECT_EQ(runApplication(), 0);

    TestDelegate& launched = delegate();
    EXPECT_EQ(launched.journal,
              (std::vector<std::string>{"setWindow:", "launch with a window", "applicationDidBecomeActive:",
                                        "applicationWillResignActive:", "applicationDidEnterBackground:",
                                        "applicationWillEnterForeground:", "applicationDidBecomeActive:",
                                        "applicationWillResignActive:", "applicationDidEnterBackground:",
                                        "applicationWillTerminate:"}));
    // After terminating, the application is left in the Background state.
    EXPECT_EQ(application.applicationState(), UIApplicationState::Background);
    // The window, of the screen's size, is key and shows the first screen.
    ASSERT_NE(launched.window(), nullptr);
    EXPECT_TRUE(launched.window()->isKeyWindow());
    EXPECT_EQ(launched.window()->bounds(), UIScreen::mainScreen().bounds());
    auto navigation = std::dynamic_pointer_cast<UINavigationController>(launched.window()->rootViewController());
    ASSERT_NE(navigation, nullptr);
    EXPECT_EQ(navigation->viewControllers(), (std::vector<std::shared_ptr<UIViewController>>{launched.screen}));
    // The screen received exactly "load" and "appear", each once.
    EXPECT_EQ(launched.screen->journal, (std::vector<std::string>{"load", "appear"}));
}

TEST_F(AppLaunchTest, AnExceptionEscapingTheLoopLeavesUIApplicationMain) {
    struct Case {
        const char* failIn;
        std::vector<std::string> journal;
    };
    for (const Case& c : std::vector<Case>{
             // The first screen's viewDidLoad, reached through the registry
             // inside the launch: the launch ends, nothing more is sent.
             {"load", {"setWindow:", "launch with a window"}},
             {"applicationDidBecomeActive:",
              {"setWindow:", "launch with a window", "applicationDidBecomeActive:"}},
         }) {
        // Set before each run, because each UIApplicationMain call creates a new delegate, which
        // reads this static.
        TestDelegate::failIn = c.failIn;
        // Should the exception be lost, the application still ends.
        auto deadline = vantrel::foundation::Timer::once(std::chrono::seconds(2),
                                                         [] { UIApplication::sharedApplication().terminate(); });
        std::string message;
        try {
            runApplication();
        } catch (const Error& error) {
            message = error.message().value_or("");
        }
        // The message that leaves UIApplicationMain must be the one that fail() raised.
        EXPECT_EQ(message, std::string("failed in ") + c.failIn);
        // The journal stops at the notice that raised, with nothing sent after it.
        EXPECT_EQ(delegate().journal, c.journal) << c.failIn;
    }
    // Afterwards an escaping exception is the process's unhandled error again.
    std::vector<std::string> unhandled;
    int token = vantrel::foundation::UnhandledErrors::subscribe(
        [&](const Error& error) { unhandled.push_back(error.message().value_or("")); });
    auto screen = std::dynamic_pointer_cast<TestScreen>(UIKitClasses::registry().create("TestScreen")->appObject());
    screen->failIn = "load";
    // Loading a registered screen outside UIApplicationMain sends the raise from viewDidLoad to
    // the UnhandledErrors subscribers, which collect the message.
    screen->view();
    vantrel::foundation::UnhandledErrors::unsubscribe(token);
    EXPECT_EQ(unhandled, std::vector<std::string>{"failed in load"});
}

TEST_F(AppLaunchTest, ARegisteredControllerHearsItsNoticesThroughTheRegistry) {
    auto& application = UIApplication::sharedApplication();
    ClassRegistry& registry = UIKitClasses::registry();
    std::vector<std::string> atBoundary;
    // Records each exception that the registry catches at a selector boundary; the previous hook
    // is put back at the end of the test.
    registry.setExceptionHook([&](const std::exception_ptr& error) {
        atBoundary.push_back(Error::fromException(error).message().value_or(""));
    });

    struct Case {
        bool registered;
        const char* failIn;
    };
    // The cases are: a registered screen that raises, an unregistered screen that raises, and a
    // registered screen that does not raise, which then goes on to the rotation checks.
    for (const Case& c : std::vector<Case>{{true, "memory warning"}, {false, "memory warning"}, {true, ""}}) {
        // adopt() wraps the screen in a registry object, which is what makes NativeObject::of
        // non-null.
        std::shared_ptr<TestScreen> screen = c.registered
                                                 ? registry.adopt(std::make_unique<TestScreen>(), "TestScreen")
                                                 : std::make_shared<TestScreen>();
        EXPECT_EQ(NativeObject::of(*screen) != nullptr, c.registered);
        window->setRootViewController(screen);
        // Laying out the window loads the screen's view and lays out its subviews.
        window->layoutIfNeeded();
        EXPECT_GE(screen->layouts, 1);
        // Set only after the load, so "load" and "appear" cannot raise.
        screen->failIn = c.failIn;
        atBoundary.clear();
        bool raisedToCaller = false;
        try {
            application.receiveMemoryWarning();
        } catch (const Error&) {
            raisedToCaller = true;
        }
        // Behind the selector boundary the exception goes to the registry's
        // handling; a direct call raises it to the platform's caller.
        bool failing = *c.failIn != '\0';
        // Only a screen that is not registered lets the exception reach the caller of
        // receiveMemoryWarning.
        EXPECT_EQ(raisedToCaller, failing && !c.registered);
        // A registered screen's exception goes to the hook exactly once instead.
        EXPECT_EQ(atBoundary.size(), failing && c.registered ? 1u : 0u);
        if (failing) {
            // The failing cases stop here, after the memory warning.
            continue;
        }

        CGSize portrait = UIScreen::mainScreen().bounds().size;
        CGSize landscape{portrait.height, portrait.width};
        // A device turned to LandscapeLeft gives the interface orientation LandscapeRight.
        application.setDeviceOrientation(UIDeviceOrientation::LandscapeLeft);
        EXPECT_EQ(application.interfaceOrientation(), UIInterfaceOrientation::LandscapeRight);
        EXPECT_EQ(UIDevice::currentDevice().orientation(), UIDeviceOrientation::LandscapeLeft);
        // Face up leaves the interface as it is.
        application.setDeviceOrientation(UIDeviceOrientation::FaceUp);
        application.setDeviceOrientation(UIDeviceOrientation::Portrait);
        // The expected journal logs LandscapeRight as 3 and Portrait as 1. Each "will rotate"
        // shows the size before the turn, and each "did rotate" shows the size after it.
        EXPECT_EQ(screen->journal,
                  (std::vector<std::string>{"load", "appear", "memory warning",
                                            "will rotate to 3 at " + describe(portrait),
                                            "did rotate from 1 at " + describe(landscape),
                                            "will rotate to 1 at " + describe(landscape),
                                            "did rotate from 3 at " + describe(portrait)}));
    }
    // Puts back the hook that sends exceptions caught at a selector boundary to UnhandledErrors.
    registry.setExceptionHook(&vantrel::foundation::UnhandledErrors::raise);
}

TEST_F(AppLaunchTest, TheStatusBarViewIsTheApplicationsValueForItsKey) {
    // The expected status bar height is 20 for the plain phone and 44 for the notched phone.
    for (auto [profile, height] :
         {std::pair{DeviceProfile::phone(), 20.0}, std::pair{DeviceProfile::notchedPhone(), 44.0}}) {
        TestEnvironment environment(profile);
        auto shown = std::make_shared<UIWindow>();
        shown->makeKeyAndVisible();
        // The view returned for "statusBar" must span the screen width at the top and be the key
        // window's last subview. It must not take touches, and asking a second time must return
        // the same object.
        auto statusBar = std::dynamic_pointer_cast<UIView>(UIApplication::sharedApplication().valueForKey("statusBar"));
        ASSERT_NE(statusBar, nullptr);
        EXPECT_EQ(statusBar->frame(), (CGRect{0, 0, profile.screenSize.width, height})) << profile.name;
        EXPECT_EQ(statusBar->superview(), shown.get());
        EXPECT_EQ(shown->subviews().back(), statusBar);
        EXPECT_FALSE(statusBar->isUserInteractionEnabled());
        EXPECT_EQ(UIApplication::sharedApplication().valueForKey("statusBar"), statusBar);
    }
    // Asking for a key the application does not have throws.
    EXPECT_THROW(UIApplication::sharedApplication().valueForKey("status"), Error);
}

// The screen turns with the interface: its bounds, what it keeps clear and
// the status bar. A screen loaded while the device lies in landscape is laid
// out wide at once; beside a notch the status bar goes and the sides stay clear.
TEST_F(AppLaunchTest, TheScreenItsSafeAreaAndTheStatusBarTurnWithTheInterface) {
    struct Case {
        const char* device;
        UIDeviceOrientation turn;
        CGSize screen;
        UIEdgeInsets safe;
    };
    // In landscape the plain phone keeps its 20-point top inset. The notched phone in landscape
    // has no status bar (top 0), keeps 44 points clear on each side and 21 at the bottom.
    const Case cases[] = {
        {"phone", UIDeviceOrientation::Portrait, {375, 667}, {20, 0, 0, 0}},
        {"phone", UIDeviceOrientation::LandscapeLeft, {667, 375}, {20, 0, 0, 0}},
        {"notched", UIDeviceOrientation::Portrait, {375, 812}, {44, 0, 34, 0}},
        {"notched", UIDeviceOrientation::LandscapeLeft, {812, 375}, {0, 44, 21, 44}},
        {"notched", UIDeviceOrientation::LandscapeRight, {812, 375}, {0, 44, 21, 44}},
        {"tablet", UIDeviceOrientation::LandscapeRight, {1024, 768}, {20, 0, 0, 0}},
    };
    UIApplication& application = UIApplication::sharedApplication();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " turned " + std::to_string(static_cast<int>(c.turn)));
        TestEnvironment environment(DeviceProfile::named(c.device));
        // The device is turned before the controller exists, so its view is loaded already at the
        // turned size.
        application.setDeviceOrientation(c.turn);
        EXPECT_EQ(UIScreen::mainScreen().bounds(), (CGRect{{0, 0}, c.screen}));
        EXPECT_EQ(UIScreen::mainScreen().nativeBounds().size, DeviceProfile::named(c.device).nativeSize())
            << "native bounds stay portrait";

        auto screen = std::make_shared<UIViewController>();
        EXPECT_EQ(screen->view()->bounds().size, c.screen) << "loaded in the turn";
        auto shown = std::make_shared<UIWindow>();
        shown->setRootViewController(screen);
        shown->makeKeyAndVisible();
        shown->layoutIfNeeded();
        EXPECT_EQ(shown->bounds().size, c.screen);
        EXPECT_EQ(screen->view()->safeAreaInsets(), c.safe);
        // The status bar's height equals the top inset, so beside the notch in landscape it has
        // zero height.
        EXPECT_EQ(shown->statusBarView()->frame(), (CGRect{0, 0, c.screen.width, c.safe.top}));
    }

    // Turned back, a window shown in landscape takes the portrait insets again.
    TestEnvironment environment(DeviceProfile::notchedPhone());
    application.setDeviceOrientation(UIDeviceOrientation::LandscapeLeft);
    auto screen = std::make_shared<UIViewController>();
    auto shown = std::make_shared<UIWindow>();
    shown->setRootViewController(screen);
    shown->makeKeyAndVisible();
    shown->layoutIfNeeded();
    // The window was shown in landscape. After the turn back and a new layout pass, it must have
    // the portrait size, the portrait insets and the 44-point status bar.
    application.setDeviceOrientation(UIDeviceOrientation::Portrait);
    shown->layoutIfNeeded();
    EXPECT_EQ(shown->bounds().size, (CGSize{375, 812}));
    EXPECT_EQ(screen->view()->safeAreaInsets(), (UIEdgeInsets{44, 0, 34, 0}));
    EXPECT_EQ(shown->statusBarView()->frame(), (CGRect{0, 0, 375, 44}));
}
