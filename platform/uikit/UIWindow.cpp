#include "platform/uikit/UIWindow.h"

#include "platform/foundation/MainThread.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/DeviceProfile.h"
#include "platform/uikit/TouchSequence.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIKeyInput.h"
#include "platform/uikit/UIKeyboard.h"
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
        rootViewController_->sendViewWillAppear(false);
    }
    insertSubview(view, 0);
}

void UIWindow::makeKeyAndVisible() {
    UIApplication::sharedApplication().windowBecameKey(this);
    if (isHidden()) {
        if (rootViewController_) {
            rootViewController_->sendViewWillAppear(false);
        }
        setHidden(false);
    }
}

bool UIWindow::isKeyWindow() const {
    return UIApplication::sharedApplication().keyWindow().get() == this;
}

void UIWindow::touchBegan(CGPoint point) {
    touch_ = std::make_unique<TouchSequence>(*this, point);
}

void UIWindow::touchMoved(CGPoint point) {
    if (touch_) {
        touch_->moved(point);
    }
}

bool UIWindow::touchEnded(CGPoint point) {
    // Taken first: what the touch performs may start another.
    std::unique_ptr<TouchSequence> touch = std::move(touch_);
    return touch && touch->ended(point);
}

bool UIWindow::tapAt(CGPoint point) {
    touchBegan(point);
    return touchEnded(point);
}

bool UIWindow::swipeFrom(CGPoint start, UISwipeGestureRecognizerDirection direction, CGFloat distance) {
    CGFloat dx = 0;
    CGFloat dy = 0;
    switch (direction) {
    case UISwipeGestureRecognizerDirection::Right: dx = distance; break;
    case UISwipeGestureRecognizerDirection::Left: dx = -distance; break;
    case UISwipeGestureRecognizerDirection::Up: dy = -distance; break;
    case UISwipeGestureRecognizerDirection::Down: dy = distance; break;
    }
    constexpr int kMoves = 4;
    touchBegan(start);
    for (int move = 1; move < kMoves; ++move) {
        touchMoved({start.x + dx * move / kMoves, start.y + dy * move / kMoves});
    }
    return touchEnded({start.x + dx, start.y + dy});
}

const std::shared_ptr<UIView>& UIWindow::statusBarView() {
    if (!statusBarView_) {
        CGFloat height = DeviceProfile::current().statusBarHeight;
        statusBarView_ = std::make_shared<UIView>(CGRect(0, 0, bounds().width(), height));
        statusBarView_->setUserInteractionEnabled(false);
        addSubview(statusBarView_);
    }
    return statusBarView_;
}

void UIWindow::setFirstResponder(UIView* view) {
    std::shared_ptr<UIView> next = view ? view->weak_from_this().lock() : nullptr;
    std::shared_ptr<UIView> former = firstResponder_.lock();
    if (next == former) {
        return;
    }
    firstResponder_ = next;
    // A field shows its caret only while it has the focus.
    requestDisplay();
    auto& center = foundation::NSNotificationCenter::defaultCenter();
    if (dynamic_cast<UIKeyInput*>(next.get())) {
        center.postNotification(UIKeyboardWillShowNotification);
    } else if (dynamic_cast<UIKeyInput*>(former.get())) {
        center.postNotification(UIKeyboardWillHideNotification);
    }
}

void UIWindow::viewWillLeave(const UIView& view) {
    if (UIView* responder = firstResponder(); responder && responder->isDescendantOfView(&view)) {
        setFirstResponder(nullptr);
    }
}

bool UIWindow::typeText(std::string_view text) {
    std::size_t start = 0;
    do {
        std::size_t lineEnd = text.find('\n', start);
        std::size_t end = lineEnd == std::string_view::npos ? text.size() : lineEnd + 1;
        // Held for the call: a return may move the focus away from it.
        std::shared_ptr<UIView> responder = firstResponder_.lock();
        auto* input = dynamic_cast<UIKeyInput*>(responder.get());
        if (!input) {
            return false;
        }
        input->insertText(text.substr(start, end - start));
        start = end;
    } while (start < text.size());
    return true;
}

bool UIWindow::pressBackspace() {
    std::shared_ptr<UIView> responder = firstResponder_.lock();
    auto* input = dynamic_cast<UIKeyInput*>(responder.get());
    if (!input) {
        return false;
    }
    input->deleteBackward();
    return true;
}

void UIWindow::layoutSubviews() {
    if (rootViewController_ && rootViewController_->isViewLoaded()) {
        rootViewController_->viewIfLoaded()->setFrame(bounds());
    }
    if (statusBarView_) {
        CGRect bar = statusBarView_->frame();
        statusBarView_->setFrame({bar.origin, {bounds().width(), bar.height()}});
    }
}

void UIWindow::requestDisplay() {
    if (needsDisplay_) {
        return;
    }
    needsDisplay_ = true;
    if (displayRequestHandler_) {
        // A copy: the handler may replace itself.
        auto handler = displayRequestHandler_;
        handler();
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
