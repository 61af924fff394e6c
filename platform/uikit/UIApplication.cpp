/*
 * Drives the single application object. It keeps raw pointers to windows that register and
 * unregister themselves, and hands out only those still held by a shared pointer. runMain makes
 * the delegate and a window through the class registry and routes exceptions the registry reports
 * into escaped. It then runs the main loop, from which launch sends the first delegate messages,
 * and rethrows the first escaped error. Device notices walk each window's controller tree to
 * deliver memory and rotation messages.
 */
#include "platform/uikit/UIApplication.h"

#include "platform/foundation/Error.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UnhandledErrors.h"
#include "platform/runtime/ClassRegistry.h"
#include "platform/uikit/UIKitClasses.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIWindow.h"

#include <algorithm>

namespace vantrel::uikit {
namespace {

// weak_from_this().lock() gives empty for a window no shared pointer owns any longer, so callers
// simply drop it.
std::shared_ptr<UIWindow> owned(UIWindow* window) {
    return window ? std::static_pointer_cast<UIWindow>(window->weak_from_this().lock()) : nullptr;
}

// The controller, then its children and what it presents, depth first; with
// onlyShown, only the children whose views are in a window. Each is kept
// alive through its own visit, which may change the tree.
void forEachController(UIViewController& controller, bool onlyShown,
                       const std::function<void(UIViewController&)>& visit) {
    auto keep = controller.weak_from_this().lock();
    visit(controller);
    // The children are copied before the walk, so a visit that adds or removes children does not
    // disturb this loop.
    auto children = controller.childViewControllers();
    for (auto& child : children) {
        // A skipped child takes its whole subtree with it, including what it presents.
        if (!onlyShown || (child->isViewLoaded() && child->viewIfLoaded()->window())) {
            forEachController(*child, onlyShown, visit);
        }
    }
    // A presented controller is visited whatever onlyShown says.
    if (auto presented = controller.presentedViewController()) {
        forEachController(*presented, onlyShown, visit);
    }
}

std::vector<std::shared_ptr<UIViewController>> controllersOf(const std::vector<std::shared_ptr<UIWindow>>& windows,
                                                             bool onlyShown) {
    std::vector<std::shared_ptr<UIViewController>> found;
    for (auto& window : windows) {
        if (auto root = window->rootViewController()) {
            forEachController(*root, onlyShown, [&](UIViewController& controller) {
                // Only controllers held by a shared pointer are collected; the list keeps each
                // alive after the walk.
                if (auto shared = controller.weak_from_this().lock()) {
                    found.push_back(std::move(shared));
                }
            });
        }
    }
    return found;
}

// The interface orientation a device orientation turns the interface to;
// none where the interface stays as it is.
std::optional<UIInterfaceOrientation> interfaceOrientationFor(UIDeviceOrientation orientation) {
    switch (orientation) {
    case UIDeviceOrientation::Portrait: return UIInterfaceOrientation::Portrait;
    // Turning the device left turns the interface right, and the other way.
    case UIDeviceOrientation::LandscapeLeft: return UIInterfaceOrientation::LandscapeRight;
    case UIDeviceOrientation::LandscapeRight: return UIInterfaceOrientation::LandscapeLeft;
    // PortraitUpsideDown, FaceUp, FaceDown and Unknown leave the interface as it is.
    default: return std::nullopt;
    }
}

} // namespace

UIApplication& UIApplication::sharedApplication() {
    // Paired with a native object, so that the delegate's notices can carry
    // it. Never destroyed: windows held by statics may end after it would.
    static auto* application = new std::shared_ptr<UIApplication>(
        UIKitClasses::registry().adopt(std::unique_ptr<UIApplication>(new UIApplication()), "UIApplication"));
    // The first dereference reaches the heap shared_ptr, which is never freed; the second reaches
    // the application it owns.
    return **application;
}

std::shared_ptr<UIWindow> UIApplication::keyWindow() const {
    return owned(keyWindow_);
}

std::vector<std::shared_ptr<UIWindow>> UIApplication::windows() const {
    std::vector<std::shared_ptr<UIWindow>> live;
    // windows_ is in creation order and owned skips the dead, so the result keeps that order.
    for (UIWindow* window : windows_) {
        if (auto shared = owned(window)) {
            live.push_back(std::move(shared));
        }
    }
    return live;
}

void UIApplication::invokeOnMainThread(std::function<void()> action) {
    foundation::MainThread::invoke(std::move(action));
}

// --- The life cycle

int UIApplication::runMain(const std::string& delegateClassName) {
    // A second run while a loop is going raises before any state is touched.
    if (mainRunning_) {
        foundation::raiseError("UIApplication", "UIApplicationMain is already running");
    }
    runtime::ClassRegistry& registry = UIKitClasses::registry();
    registry.seal();
    delegate_ = registry.create(delegateClassName);
    auto window = registry.adopt(std::make_unique<UIWindow>(), "UIWindow");
    state_ = UIApplicationState::Inactive;
    // Cleared so that an error kept from an earlier run cannot end this one.
    escaped_ = nullptr;
    mainRunning_ = true;
    // From here, errors the registry reports go to escaped. Running puts back the default hook.
    registry.setExceptionHook([this](const std::exception_ptr& error) { escaped(error); });
    // Undone however the loop ends.
    struct Running {
        UIApplication& application;
        runtime::ClassRegistry& registry;
        // Runs whether runMain returns or throws, including the rethrow below.
        ~Running() {
            application.mainRunning_ = false;
            registry.setExceptionHook(&foundation::UnhandledErrors::raise);
        }
    } running{*this, registry};

    // Queued rather than called, so launch runs inside the loop started next and its errors can
    // quit that loop.
    foundation::MainThread::invoke([this, window] { launch(window); });
    foundation::RunLoop::run();
    // exchange clears escaped_ before the rethrow, so the stored error does not outlive the run.
    if (auto error = std::exchange(escaped_, nullptr)) {
        std::rethrow_exception(error);
    }
    return 0;
}

void UIApplication::launch(const std::shared_ptr<UIWindow>& window) {
    runtime::ClassRegistry& registry = UIKitClasses::registry();
    runtime::Value application(runtime::NativeObject::of(*this));
    try {
        registry.ask(delegate_.get(), "setWindow:", {runtime::Value(runtime::NativeObject::of(*window))});
        // The registry hook may have caught a failure in setWindow: without throwing here; stop
        // instead of sending the next message.
        if (escaped_) {
            return;
        }
        registry.ask(delegate_.get(), "application:didFinishLaunchingWithOptions:", {application, runtime::Value()});
        if (escaped_) {
            return;
        }
        // Active only after launching went through; on any failure the state stays Inactive.
        state_ = UIApplicationState::Active;
        tellDelegate("applicationDidBecomeActive:");
    } catch (...) {
        // A delegate whose messages do not fit the protocol's signatures.
        escaped(std::current_exception());
    }
}

void UIApplication::enterBackground() {
    if (state_ != UIApplicationState::Active) {
        return;
    }
    // Setting the state between the two notices means the delegate reads Inactive while resigning
    // and Background once it has entered.
    state_ = UIApplicationState::Inactive;
    tellDelegate("applicationWillResignActive:");
    state_ = UIApplicationState::Background;
    tellDelegate("applicationDidEnterBackground:");
}

void UIApplication::enterForeground() {
    if (state_ != UIApplicationState::Background) {
        return;
    }
    state_ = UIApplicationState::Inactive;
    tellDelegate("applicationWillEnterForeground:");
    state_ = UIApplicationState::Active;
    tellDelegate("applicationDidBecomeActive:");
}

void UIApplication::terminate() {
    // enterBackground does nothing unless active, so an inactive or background application goes
    // straight to applicationWillTerminate:.
    enterBackground();
    tellDelegate("applicationWillTerminate:");
    // Without a running UIApplicationMain, only the notices are sent.
    if (mainRunning_) {
        foundation::RunLoop::quit();
    }
}

void UIApplication::tellDelegate(std::string_view selector) {
    UIKitClasses::registry().ask(delegate_.get(), selector, {runtime::Value(runtime::NativeObject::of(*this))});
}

void UIApplication::escaped(const std::exception_ptr& error) {
    // Only the first error is kept; later ones still quit the loop but are dropped.
    if (!escaped_) {
        escaped_ = error;
    }
    foundation::RunLoop::quit();
}

std::shared_ptr<foundation::NSObject> UIApplication::valueForKey(std::string_view key) const {
    if (key != "statusBar") {
        foundation::raiseError("UIApplication",
                               "the application has no value for the key \"" + std::string(key) + "\"");
    }
    auto window = keyWindow();
    return window ? window->statusBarView() : nullptr;
}

// --- What the device reports

void UIApplication::receiveMemoryWarning() {
    // With onlyShown false, every controller in every tree hears the warning, loaded or not. The
    // list is gathered first, so each stays alive while messages go out.
    for (auto& controller : controllersOf(windows(), false)) {
        controller->sendDidReceiveMemoryWarning();
    }
}

void UIApplication::setDeviceOrientation(UIDeviceOrientation orientation) {
    UIDevice::currentDevice().setOrientation(orientation);
    std::optional<UIInterfaceOrientation> next = interfaceOrientationFor(orientation);
    // The device orientation was stored above in every case. Example: FaceUp returns here.
    // Portrait to LandscapeLeft sets LandscapeRight, and a repeated LandscapeLeft report then
    // returns here.
    if (!next || *next == interfaceOrientation_) {
        return;
    }
    // from keeps the old orientation for didRotateFromInterfaceOrientation:.
    UIInterfaceOrientation from = std::exchange(interfaceOrientation_, *next);
    auto windows = this->windows();
    // The same controllers hear both notices.
    auto shown = controllersOf(windows, true);
    for (auto& controller : shown) {
        controller->sendWillRotateToInterfaceOrientation(*next, kRotationDuration);
    }
    // The screen is turned with the interface.
    CGSize size = UIScreen::mainScreen().bounds().size;
    for (auto& window : windows) {
        // Each window takes the full screen size at the origin and is laid out before the
        // did-rotate notices, so they see the new bounds.
        window->setFrame({{0, 0}, size});
        window->layoutIfNeeded();
    }
    for (auto& controller : shown) {
        controller->sendDidRotateFromInterfaceOrientation(from);
    }
}

void UIApplication::windowCreated(UIWindow* window) {
    // Called by UIWindow as each window is made.
    windows_.push_back(window);
}

void UIApplication::windowDestroyed(UIWindow* window) {
    // Drops the pointer, and clears the key window if it was this one, so no dangling pointer
    // stays after a window ends.
    std::erase(windows_, window);
    if (keyWindow_ == window) {
        keyWindow_ = nullptr;
    }
}

} // namespace vantrel::uikit
