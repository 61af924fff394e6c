#include "platform/uikit/UIWindow.h"

#include "platform/foundation/MainThread.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIViewController.h"

namespace vantrel::uikit {

UIWindow::UIWindow() : UIWindow(UIScreen::mainScreen().bounds()) {}

UIWindow::UIWindow(CGRect frame) : UIView(frame) {
    setHidden(true);
    UIApplication::sharedApplication().windowCreated(this);
}

UIWindow::~UIWindow() {
    UIApplication::sharedApplication().windowDestroyed(this);
}

void UIWindow::setRootViewController(std::shared_ptr<UIViewController> controller) {
    if (rootViewController_ && rootViewController_->isViewLoaded() &&
        rootViewController_->viewIfLoaded()->superview() == this) {
        rootViewController_->viewIfLoaded()->removeFromSuperview();
    }
    rootViewController_ = std::move(controller);
    if (!rootViewController_) {
        return;
    }
    const auto& view = rootViewController_->view();
    view->setFrame(bounds());
    if (!isHidden()) {
        rootViewController_->viewWillAppear(false);
    }
    insertSubview(view, 0);
}

void UIWindow::makeKeyAndVisible() {
    UIApplication::sharedApplication().windowBecameKey(this);
    if (isHidden()) {
        if (rootViewController_) {
            rootViewController_->viewWillAppear(false);
        }
        setHidden(false);
    }
}

bool UIWindow::isKeyWindow() const {
    return UIApplication::sharedApplication().keyWindow().get() == this;
}

bool UIWindow::tapAt(CGPoint point) {
    for (UIView* view = hitTest(point); view; view = view->superview()) {
        if (view->onTap()) {
            // The action may take the view out of the tree; both stay alive
            // until it returns.
            auto keep = view->shared_from_this();
            auto action = view->onTap();
            action();
            return true;
        }
    }
    return false;
}

void UIWindow::layoutSubviews() {
    if (rootViewController_ && rootViewController_->isViewLoaded()) {
        rootViewController_->viewIfLoaded()->setFrame(bounds());
    }
}

void UIWindow::scheduleLayoutPass() {
    if (layoutPassScheduled_) {
        return;
    }
    std::weak_ptr<UIView> weak = weak_from_this();
    if (weak.expired()) {
        return;
    }
    layoutPassScheduled_ = true;
    foundation::MainThread::invoke([weak] {
        if (auto window = std::static_pointer_cast<UIWindow>(weak.lock())) {
            window->layoutPassScheduled_ = false;
            window->layoutIfNeeded();
        }
    });
}

} // namespace vantrel::uikit
