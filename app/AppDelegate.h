#pragma once

#include "platform/foundation/NSObject.h"
#include "platform/runtime/ClassRegistry.h"
#include "platform/uikit/UIKit.h"

#include <memory>
#include <string_view>

namespace vantrel::ui {

// The application delegate: at launch it puts the first screen of the
// start-up chain in a plain navigation controller at the root of the window
// the platform assigned, and starts the reporting client. The other notices
// of the application's life change nothing: the app keeps no state across
// them. UIKit keeps the delegate for the life of the process.
class AppDelegate : public foundation::NSObject {
public:
    static constexpr std::string_view NativeName = "AppDelegate";
    static void Register(runtime::ClassRegistry& registry);

    const std::shared_ptr<uikit::UIWindow>& Window() const { return window_; }
    void SetWindow(std::shared_ptr<uikit::UIWindow> window) { window_ = std::move(window); }

    // The launch options are not read: every launch runs the same steps.
    bool FinishedLaunching(std::shared_ptr<uikit::UIApplication> application,
                           std::shared_ptr<foundation::NSObject> options);

private:
    std::shared_ptr<uikit::UIWindow> window_;
};

} // namespace vantrel::ui
