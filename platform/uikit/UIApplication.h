#pragma once

#include "platform/foundation/NSObject.h"
#include "platform/uikit/CGGeometry.h"

#include <functional>
#include <memory>
#include <vector>

namespace vantrel::uikit {

class UIWindow;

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

    // A tap at a point of the key window (see UIWindow::tapAt); false without
    // a key window.
    bool tapAt(CGPoint point);

private:
    friend class UIWindow;

    UIApplication() = default;

    void windowCreated(UIWindow* window);
    void windowDestroyed(UIWindow* window);
    void windowBecameKey(UIWindow* window) { keyWindow_ = window; }

    std::vector<UIWindow*> windows_;
    UIWindow* keyWindow_ = nullptr;
};

} // namespace vantrel::uikit
