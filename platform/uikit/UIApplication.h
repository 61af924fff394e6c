#pragma once

#include "platform/foundation/NSObject.h"
#include "platform/runtime/NativeRef.h"
#include "platform/uikit/CGGeometry.h"
#include "platform/uikit/UIDevice.h"
#include "platform/uikit/controllers/UIViewController.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::uikit {

class UIWindow;

enum class UIApplicationState : int {
    Active = 0,
    Inactive = 1,
    Background = 2,
};

// The running application: its windows, the key window among them, and the
// hand-over of work to the main thread.
class UIApplication : public foundation::NSObject {
public:
    static UIApplication& sharedApplication();

    // The window last made key and visible, while it lives.
    std::shared_ptr<UIWindow> keyWindow() const;
    // Every live window, in the order they were made.
    std::vector<std::shared_ptr<UIWindow>> windows() const;

    // Runs the action on the main thread, from any thread; always later from
    // the main loop, never inside the call.
    void invokeOnMainThread(std::function<void()> action);

    // --- The life cycle. The delegate is the native object that
    // UIApplicationMain made by class name (none before); it hears of each
    // change through the messages of UIApplicationDelegate that it answers,
    // each with this application as argument.
    runtime::NativeObject* delegate() const { return delegate_.get(); }
    // Inactive until launched.
    UIApplicationState applicationState() const { return state_; }
    // From active: applicationWillResignActive:, then
    // applicationDidEnterBackground:. Nothing in another state.
    void enterBackground();
    // From the background: applicationWillEnterForeground:, then
    // applicationDidBecomeActive:. Nothing in another state.
    void enterForeground();
    // Goes to the background when active, tells applicationWillTerminate:
    // and ends the loop of UIApplicationMain, which then returns.
    void terminate();

    // The application's values by key: "statusBar" is the key window's
    // status-bar view (none without a key window); another key raises an
    // Error.
    std::shared_ptr<foundation::NSObject> valueForKey(std::string_view key) const;

    // --- What the device reports, for tests and tools.
    // The system is short of memory (the display hears it from GIO's memory
    // monitor): every controller of every window is told didReceiveMemoryWarning.
    void receiveMemoryWarning();
    // The device's orientation changes. The interface follows to portrait and
    // to either landscape (not upside down, face up or down): the controllers
    // shown in the windows are told willRotateToInterfaceOrientation:duration:
    // while their bounds are still the old ones, the screen turns (see
    // UIScreen), every window takes its size and is laid out, then they are told
    // didRotateFromInterfaceOrientation:.
    void setDeviceOrientation(UIDeviceOrientation orientation);
    UIInterfaceOrientation interfaceOrientation() const { return interfaceOrientation_; }
    // How long the interface takes to rotate (seconds).
    static constexpr double kRotationDuration = 0.3;

private:
    friend class UIWindow;
    friend int UIApplicationMain(int argc, char* argv[], const std::optional<std::string>& principalClassName,
                                 const std::string& delegateClassName);

    UIApplication() = default;

    int runMain(const std::string& delegateClassName);
    void launch(const std::shared_ptr<UIWindow>& window);
    void tellDelegate(std::string_view selector);
    void escaped(const std::exception_ptr& error);

    void windowCreated(UIWindow* window);
    void windowDestroyed(UIWindow* window);
    void windowBecameKey(UIWindow* window) { keyWindow_ = window; }

    std::vector<UIWindow*> windows_;
    UIWindow* keyWindow_ = nullptr;
    runtime::NativeRef delegate_;
    UIApplicationState state_ = UIApplicationState::Inactive;
    UIInterfaceOrientation interfaceOrientation_ = UIInterfaceOrientation::Portrait;
    bool mainRunning_ = false;
    // The first exception that escaped an operation while UIApplicationMain
    // ran; it ends the loop and leaves through UIApplicationMain.
    std::exception_ptr escaped_;
};

} // namespace vantrel::uikit
