#include "platform/uikit/UIApplication.h"

#include "platform/foundation/MainThread.h"
#include "platform/uikit/UIWindow.h"

#include <algorithm>

namespace vantrel::uikit {
namespace {

std::shared_ptr<UIWindow> owned(UIWindow* window) {
    return window ? std::static_pointer_cast<UIWindow>(window->weak_from_this().lock()) : nullptr;
}

} // namespace

UIApplication& UIApplication::sharedApplication() {
    static UIApplication application;
    return application;
}

std::shared_ptr<UIWindow> UIApplication::keyWindow() const {
    return owned(keyWindow_);
}

std::vector<std::shared_ptr<UIWindow>> UIApplication::windows() const {
    std::vector<std::shared_ptr<UIWindow>> live;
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

bool UIApplication::tapAt(CGPoint point) {
    auto window = keyWindow();
    return window && window->tapAt(point);
}

void UIApplication::windowCreated(UIWindow* window) {
    windows_.push_back(window);
}

void UIApplication::windowDestroyed(UIWindow* window) {
    std::erase(windows_, window);
    if (keyWindow_ == window) {
        keyWindow_ = nullptr;
    }
}

} // namespace vantrel::uikit
