/*
 * Implements the window that tops a view tree. It owns a headless host and points host_ at it
 * until a real host is set. It routes touches, scrolls and key input from that host into the tree,
 * and relays the tree's requests for layout, display, animation frames and focus back to the host.
 * One TouchSequence is held at a time, and key input reaches the weakly held first responder
 * through toKeyInput. needsDisplay_ coalesces display requests until didDraw, and
 * animationStartPending_ coalesces animation starts into one deferred pass. The application hears
 * of the window's creation, destruction and keying.
 */
#include "platform/uikit/UIWindow.h"

#include "platform/foundation/MainThread.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/DeviceProfile.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIEnvironment.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/ViewAnimation.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/input/TouchSequence.h"
#include "platform/uikit/input/UIKeyInput.h"
#include "platform/uikit/input/UIKeyboard.h"

namespace vantrel::uikit {
namespace {

// Hands a key to the first responder when it takes key input; it is held for
// the call, which may move the focus away from it.
template <class Key>
bool toKeyInput(const std::weak_ptr<UIView>& firstResponder, Key key) {
    // Locking keeps the responder alive through the call even if it resigns and its owner drops
    // it; an expired responder, or one that takes no key input, gives false without calling key.
    std::shared_ptr<UIView> responder = firstResponder.lock();
    auto* input = dynamic_cast<UIKeyInput*>(responder.get());
    if (!input) {
        return false;
    }
    key(*input);
    return true;
}

} // namespace

// Delegates with the main screen's bounds as the frame.
UIWindow::UIWindow() : UIWindow(UIScreen::mainScreen().bounds()) {}

// headlessHost_ is declared before host_, so it exists by the time host_ takes its address.
UIWindow::UIWindow(CGRect frame)
    : UIView(frame), headlessHost_(std::make_unique<HeadlessWindowHost>(*this)), host_(headlessHost_.get()) {
    // Stays hidden until makeKeyAndVisible, which is where viewWillAppear is then sent.
    setHidden(true);
    // Paired with windowDestroyed in the destructor.
    UIApplication::sharedApplication().windowCreated(this);
}

UIWindow::~UIWindow() {
    UIApplication::sharedApplication().windowDestroyed(this);
}

void UIWindow::setRootViewController(std::shared_ptr<UIViewController> controller) {
    // The old root's view is removed only if it is loaded and still a direct subview here;
    // checking isViewLoaded avoids loading a view just to remove it.
    if (rootViewController_ && rootViewController_->isViewLoaded() &&
        rootViewController_->viewIfLoaded()->superview() == this) {
        rootViewController_->viewIfLoaded()->removeFromSuperview();
    }
    rootViewController_ = std::move(controller);
    // A null controller only clears the root.
    if (!rootViewController_) {
        return;
    }
    const auto& view = rootViewController_->view();
    view->setFrame(bounds());
    // A hidden window leaves viewWillAppear to makeKeyAndVisible; a visible one sends it,
    // unanimated, before the view is inserted.
    if (!isHidden()) {
        rootViewController_->sendViewWillAppear(false);
    }
    // Index 0 puts the root's view beneath every other subview, the status bar view included.
    insertSubview(view, 0);
}

namespace {

// A function-local static shared by all windows, empty until setPresenter is called.
UIWindow::Presenter& presenter() {
    static UIWindow::Presenter shared;
    return shared;
}

} // namespace

void UIWindow::setPresenter(Presenter presenter) {
    // Qualified because the parameter named presenter hides the free function.
    vantrel::uikit::presenter() = std::move(presenter);
}

void UIWindow::makeKeyAndVisible() {
    UIApplication::sharedApplication().windowBecameKey(this);
    // Only the first call on a hidden window sends viewWillAppear and unhides it; later calls just
    // make it key.
    if (isHidden()) {
        if (rootViewController_) {
            rootViewController_->sendViewWillAppear(false);
        }
        setHidden(false);
    }
    // Empty when the window is not owned by a shared_ptr, and then it is never presented.
    auto self = std::static_pointer_cast<UIWindow>(weak_from_this().lock());
    // Once the presenter has given the window a host of its own, later calls do not present it
    // again.
    if (self && host_ == headlessHost_.get() && presenter()) {
        // A copy: presenting may replace the presenter.
        auto present = presenter();
        present(self);
    }
}

bool UIWindow::isKeyWindow() const {
    return UIApplication::sharedApplication().keyWindow().get() == this;
}

void UIWindow::setHost(WindowHost* host) {
    // Null restores the headless host, so host_ is never null.
    host_ = host ? host : headlessHost_.get();
    // The new host has seen nothing of the window yet.
    needsDisplay_ = true;
    host_->setNeedsDisplay();
    host_->scheduleLayout();
    // tick reports whether animations still run; the new host must then drive their frames.
    if (ViewAnimation::tick()) {
        host_->requestAnimationFrame();
    }
}

// --- Input

void UIWindow::touchBegan(CGPoint point) {
    // Replacing touch_ destroys the previous sequence without ending or cancelling it, so it
    // performs nothing.
    touch_ = std::make_unique<TouchSequence>(*this, point);
}

void UIWindow::touchMoved(CGPoint point) {
    // Moves with no touch in progress, after an end or a cancel, are ignored.
    if (touch_) {
        touch_->moved(point);
    }
}

bool UIWindow::touchEnded(CGPoint point) {
    // Taken first: what the touch performs may start another.
    std::unique_ptr<TouchSequence> touch = std::move(touch_);
    // False when no touch was in progress.
    return touch && touch->ended(point);
}

void UIWindow::touchCancelled() {
    // Moved out before cancelling, for the same reason as in touchEnded.
    if (std::unique_ptr<TouchSequence> touch = std::move(touch_)) {
        touch->cancelled();
    }
}

bool UIWindow::scrollAt(CGPoint point, CGPoint delta) {
    // Walks from the hit view up through its superviews, and the first that scrolls stops the
    // walk; no view hit gives false.
    for (UIView* view = hitTest(point); view; view = view->superview()) {
        if (view->scrollBy(delta)) {
            return true;
        }
    }
    return false;
}

bool UIWindow::insertText(std::string_view text) {
    // For example, "ab\ncd" sends "ab\n" and then "cd", each through its own toKeyInput call.
    // Empty text still makes one call with "", so the result tells whether a key-input responder
    // exists.
    std::size_t start = 0;
    do {
        // What follows a return goes to the first responder of that moment.
        std::size_t lineEnd = text.find('\n', start);
        std::size_t end = lineEnd == std::string_view::npos ? text.size() : lineEnd + 1;
        if (!toKeyInput(firstResponder_, [&](UIKeyInput& input) { input.insertText(text.substr(start, end - start)); })) {
            // Stops at the first piece nobody takes; earlier pieces stay inserted.
            return false;
        }
        start = end;
    } while (start < text.size());
    return true;
}

bool UIWindow::deleteBackward() {
    return toKeyInput(firstResponder_, [](UIKeyInput& input) { input.deleteBackward(); });
}

bool UIWindow::deleteForward() {
    return toKeyInput(firstResponder_, [](UIKeyInput& input) { input.deleteForward(); });
}

bool UIWindow::moveInsertionPoint(UITextMovement movement) {
    return toKeyInput(firstResponder_, [movement](UIKeyInput& input) { input.moveInsertionPoint(movement); });
}

bool UIWindow::copy() {
    return toKeyInput(firstResponder_, [](UIKeyInput& input) { input.copy(); });
}

bool UIWindow::cut() {
    return toKeyInput(firstResponder_, [](UIKeyInput& input) { input.cut(); });
}

bool UIWindow::paste() {
    return toKeyInput(firstResponder_, [](UIKeyInput& input) { input.paste(); });
}

void UIWindow::rotateDevice(UIDeviceOrientation orientation) {
    UIApplication::sharedApplication().setDeviceOrientation(orientation);
}

void UIWindow::screenSizeChanged(CGSize size) {
    UIEnvironment environment = UIEnvironment::current();
    // The device's screen size is stored portrait: 844 by 390 is landscape and is stored as 390 by
    // 844; a square counts as portrait.
    bool landscape = size.width > size.height;
    environment.device.screenSize = landscape ? CGSize{size.height, size.width} : size;
    UIEnvironment::replace(std::move(environment));
    // Laid out now rather than on the host's next pass.
    setFrame({{0, 0}, size});
    layoutIfNeeded();
}

const std::shared_ptr<UIView>& UIWindow::statusBarView() {
    // Made once; added after the root's view went in at index 0, so it sits above the content.
    if (!statusBarView_) {
        statusBarView_ = std::make_shared<UIView>(statusBarFrame());
        statusBarView_->setUserInteractionEnabled(false);
        addSubview(statusBarView_);
    }
    return statusBarView_;
}

CGRect UIWindow::statusBarFrame() const {
    // The bar turns with the interface, and is hidden where the screen keeps
    // nothing clear at the top.
    return {0, 0, bounds().width(), UIScreen::mainScreen().safeAreaInsets().top};
}

void UIWindow::layoutSubviews() {
    // Runs on each layout pass, so the root's view and the bar follow the window's bounds after a
    // resize.
    if (rootViewController_ && rootViewController_->isViewLoaded()) {
        rootViewController_->viewIfLoaded()->setFrame(bounds());
    }
    if (statusBarView_) {
        statusBarView_->setFrame(statusBarFrame());
    }
}

// --- What the views of the tree ask

void UIWindow::treeNeedsLayoutPass() {
    host_->scheduleLayout();
}

void UIWindow::treeNeedsDisplay() {
    // The host hears only once until didDraw clears the flag.
    if (needsDisplay_) {
        return;
    }
    needsDisplay_ = true;
    host_->setNeedsDisplay();
}

void UIWindow::treeAnimationsRunning() {
    host_->requestAnimationFrame();
}

void UIWindow::animationStarted() {
    // On the loop's next turn, not inside the block's caller: the action that
    // started the animation may go on changing what layout reads (a list
    // reloaded, then its selection made), and a pass run in its middle would
    // lay out and configure cells from half of that change.
    if (animationStartPending_) {
        // Already queued: animations started in the same turn share one deferred pass.
        return;
    }
    animationStartPending_ = true;
    // this is captured raw but used only after the weak pointer confirms the window still lives.
    std::weak_ptr<UIView> alive = weak_from_this();
    foundation::MainThread::invoke([this, alive] {
        auto keep = alive.lock();
        if (!keep) {
            return;
        }
        // Cleared before layout, so an animation started during the pass queues another.
        animationStartPending_ = false;
        layoutIfNeeded();
        host_->animationStarted();
    });
}

void UIWindow::animationFrame() {
    // Frames are asked for only while animations remain, so the frame loop stops by itself.
    if (ViewAnimation::tick()) {
        host_->requestAnimationFrame();
    }
}

void UIWindow::treeFirstResponderRequested(UIView* view) {
    // A view not owned by a shared_ptr yields null, the same as resigning.
    std::shared_ptr<UIView> next = view ? view->weak_from_this().lock() : nullptr;
    std::shared_ptr<UIView> former = firstResponder_.lock();
    // Re-requesting the same responder changes nothing and posts nothing.
    if (next == former) {
        return;
    }
    firstResponder_ = next;
    // A field shows its caret only while it has the focus.
    for (UIView* changed : {former.get(), next.get()}) {
        if (changed) {
            changed->setNeedsDisplay();
        }
    }
    // The window's own flag is set as well, because it coalesces the host's display requests.
    treeNeedsDisplay();
    host_->firstResponderChanged(next.get());
    if (!UIEnvironment::current().onScreenKeyboard) {
        return;
    }
    auto& center = foundation::NSNotificationCenter::defaultCenter();
    // Show wins whenever the new responder takes key input, even when moving between fields; hide
    // is posted only when the former took it and the new one does not.
    if (dynamic_cast<UIKeyInput*>(next.get())) {
        center.postNotification(UIKeyboardWillShowNotification);
    } else if (dynamic_cast<UIKeyInput*>(former.get())) {
        center.postNotification(UIKeyboardWillHideNotification);
    }
}

void UIWindow::treeViewWillLeave(const UIView& view) {
    // If the leaving view contains the responder, as isDescendantOfView reports, the focus is
    // cleared before it goes.
    if (UIView* responder = firstResponder(); responder && responder->isDescendantOfView(&view)) {
        treeFirstResponderRequested(nullptr);
    }
}

} // namespace vantrel::uikit
