/*
 * Manages a stack of child view controllers, showing the top one under a navigation bar inside a
 * container view that loadView makes. Push and pop update stack_ and the bar's items at once;
 * showTop then inserts the new top view, slides it and the leaving view over kTransitionDuration,
 * and in the completion removes the leaving view and finishes the child-containment calls. A right
 * swipe that starts at the left edge and the bar's back action both pop. layoutContent, run from
 * the container's layoutSubviews, places the bar below the status bar when the container sits at
 * the window's top and gives the remaining area to the top controller's view.
 */
#include "platform/uikit/controllers/UINavigationController.h"

#include "platform/foundation/Error.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIWindow.h"
#include "platform/uikit/controls/UINavigationBar.h"
#include "platform/uikit/input/UISwipeGestureRecognizer.h"

#include <algorithm>

namespace vantrel::uikit {
namespace {

// How far, as a share of the width, the view beneath the top one moves while
// a transition slides the top one in or out.
constexpr CGFloat kParallax = 0.3;

// A right swipe that counts only when it begins at the leading edge.
class EdgeSwipeRecognizer : public UISwipeGestureRecognizer {
public:
    using UISwipeGestureRecognizer::UISwipeGestureRecognizer;

protected:
    void touchBegan(CGPoint point) override {
        UISwipeGestureRecognizer::touchBegan(point);
        // The base class records the touch first; a swipe that starts more than kPopEdgeWidth from
        // the left edge fails at once and cannot trigger a pop.
        if (locationInView(view()).x > UINavigationController::kPopEdgeWidth) {
            setState(UIGestureRecognizerState::Failed);
        }
    }
};

} // namespace

// The controller's root view: lays out the bar and the top controller's view.
class UINavigationController::ContainerView : public UIView {
public:
    ContainerView(UINavigationController& owner, CGRect frame) : UIView(frame), owner(&owner) {}

    // Layout is forwarded to the controller, so the bar and content frames follow every bounds
    // change; once owner is cleared, nothing is laid out.
    void layoutSubviews() override {
        if (owner) {
            owner->layoutContent();
        }
    }

    // Cleared when the controller goes before its view.
    UINavigationController* owner;
};

UINavigationController::UINavigationController(std::shared_ptr<UIViewController> rootViewController)
    : navigationBar_(std::make_shared<UINavigationBar>()) {
    if (!rootViewController) {
        foundation::raiseError("UINavigationController", "a navigation controller needs a root view controller");
    }
    // The action finds the controller through its view instead of capturing this, and does nothing
    // after the destructor has cleared owner.
    auto pop = std::make_shared<EdgeSwipeRecognizer>([](UIGestureRecognizer& recognizer) {
        auto* container = dynamic_cast<ContainerView*>(recognizer.view());
        if (container && container->owner) {
            container->owner->popViewControllerAnimated(true);
        }
    });
    pop->setDirection(UISwipeGestureRecognizerDirection::Right);
    popRecognizer_ = std::move(pop);
    // This captures the raw this; the destructor clears onBack_ so the bar cannot call into a
    // destroyed controller.
    navigationBar_->onBack_ = [this] { popViewControllerAnimated(true); };

    // The root needs no transition, so it gets didMove right away, while pushed controllers get it
    // only when their transition ends.
    addChildViewController(rootViewController);
    stack_.push_back(rootViewController);
    rootViewController->didMoveToParentViewController(this);
    navigationBar_->setItems(items(), false);
}

UINavigationController::~UINavigationController() {
    navigationBar_->onBack_ = nullptr;
    if (auto* container = dynamic_cast<ContainerView*>(viewIfLoaded().get())) {
        container->owner = nullptr;
    }
}

std::shared_ptr<UIViewController> UINavigationController::topViewController() const {
    // Null only on an empty stack; popViewControllerAnimated never removes the last entry.
    return stack_.empty() ? nullptr : stack_.back();
}

void UINavigationController::pushViewController(std::shared_ptr<UIViewController> controller, bool animated) {
    // A controller already on the stack is refused, since one controller would then hold two
    // places with a single view and parent.
    if (!controller || std::find(stack_.begin(), stack_.end(), controller) != stack_.end()) {
        foundation::raiseError("UINavigationController", "cannot push a controller that is null or on the stack");
    }
    std::shared_ptr<UIViewController> leaving = topViewController();
    addChildViewController(controller);
    stack_.push_back(controller);
    navigationBar_->setItems(items(), animated);
    std::weak_ptr<UIViewController> weakSelf = weak_from_this();
    // didMove runs only after the transition, and only if the controller is still this one's child
    // by then.
    showTop(leaving, animated, true, [weakSelf, controller] {
        auto self = weakSelf.lock();
        if (self && controller->parentViewController() == self.get()) {
            controller->didMoveToParentViewController(self.get());
        }
    });
}

std::shared_ptr<UIViewController> UINavigationController::popViewControllerAnimated(bool animated) {
    // The root is never popped: with fewer than two entries, nothing changes and null is returned.
    if (stack_.size() < 2) {
        return nullptr;
    }
    std::shared_ptr<UIViewController> leaving = stack_.back();
    stack_.pop_back();
    // willMove is sent now, but removal from the parent waits for the end of the transition.
    leaving->willMoveToParentViewController(nullptr);
    navigationBar_->setItems(items(), animated);
    std::weak_ptr<UIViewController> weakSelf = weak_from_this();
    showTop(leaving, animated, false, [weakSelf, leaving] {
        auto self = std::static_pointer_cast<UINavigationController>(weakSelf.lock());
        // Unless it was pushed again meanwhile.
        if (self && leaving->parentViewController() == self.get() &&
            std::find(self->stack_.begin(), self->stack_.end(), leaving) == self->stack_.end()) {
            leaving->removeFromParentViewController();
        }
    });
    return leaving;
}

void UINavigationController::showTop(const std::shared_ptr<UIViewController>& leaving, bool animated, bool forward,
                                     std::function<void()> ended) {
    std::shared_ptr<UIView> container = viewIfLoaded();
    if (!container) {
        // The views come when this controller's view loads; the notices still
        // come from the loop.
        UIView::animateWithDuration(0, {}, [ended = std::move(ended)](bool) { ended(); });
        return;
    }
    std::shared_ptr<UIViewController> top = topViewController();
    bool shown = container->window() != nullptr;
    // Animation happens only when it is asked for and the container is in a window; otherwise the
    // views jump to their final frames.
    bool animate = animated && shown;
    const auto& topView = top->view();
    CGRect content = contentFrame();
    CGFloat width = content.width();
    if (topView->superview() != container.get()) {
        // Above the leaving view when going forward, beneath it going back;
        // always under the bar.
        const auto& subviews = container->subviews();
        auto bar = std::find(subviews.begin(), subviews.end(), navigationBar_);
        // With subviews [old, backdrop, bar], going forward inserts at 2, between the backdrop and
        // the bar; going back inserts at 0.
        container->insertSubview(topView, forward ? static_cast<std::size_t>(bar - subviews.begin()) : 0);
    }
    std::shared_ptr<UIView> leavingView;
    if (leaving && leaving->isViewLoaded() && leaving->viewIfLoaded()->superview() == container.get()) {
        leavingView = leaving->viewIfLoaded();
    }
    // For a width of 375, a push starts the new view at +375 (off to the right), and a pop starts
    // the revealed view at −112.5, that is 0.3 of the width to the left.
    topView->setFrame(animate ? content.offsetBy(forward ? width : -width * kParallax, 0) : content);
    if (shown) {
        top->sendViewWillAppear(animated);
    }
    std::weak_ptr<UIViewController> weakSelf = weak_from_this();
    UIView::animateWithDuration(
        animate ? kTransitionDuration : 0,
        [&] {
            topView->setFrame(content);
            if (leavingView) {
                // The leaving view moves the other way: left by the parallax share on a push, and
                // fully off to the right on a pop.
                leavingView->setFrame(content.offsetBy(forward ? -width * kParallax : width, 0));
            }
        },
        [weakSelf, leaving, leavingView, container, ended = std::move(ended)](bool) {
            auto self = std::static_pointer_cast<UINavigationController>(weakSelf.lock());
            // The leaving view goes unless its controller is on top again.
            if (leavingView && leavingView->superview() == container.get() &&
                !(self && self->topViewController() == leaving)) {
                leavingView->removeFromSuperview();
            }
            // ended runs last, after the leaving view has been removed.
            ended();
        });
}

void UINavigationController::setNavigationBarHidden(bool hidden, bool animated) {
    navigationBarHidden_ = hidden;
    navigationBar_->setHidden(hidden);
    // The backdrop fills the strip above the bar, so it is hidden with the bar or when there is no
    // strip (barTop is 0).
    navigationBar_->statusBarBackdrop()->setHidden(hidden || barTop() <= 0);
    if (const auto& container = viewIfLoaded()) {
        container->setNeedsLayout();
        if (animated) {
            // The bar's hidden state changes at once; only the frame changes made by
            // layoutIfNeeded inside the block are animated.
            UIView::animateWithDuration(kTransitionDuration, [&] { container->layoutIfNeeded(); });
        }
    }
}

void UINavigationController::loadView() {
    auto container = std::make_shared<ContainerView>(*this, UIScreen::mainScreen().bounds());
    setView(container);
    container->addSubview(navigationBar_->statusBarBackdrop());
    container->addSubview(navigationBar_);
    container->addGestureRecognizer(popRecognizer_);
    // The top controller's view loads with this one's; it may already reach
    // this controller, whose view is set.
    if (auto top = topViewController()) {
        // Inserted at 0 so that it lies beneath the backdrop and the bar; calling top->view() may
        // load that controller's view here.
        container->insertSubview(top->view(), 0);
    }
    // Sets the first frames now rather than waiting for a layout pass.
    layoutContent();
}

void UINavigationController::layoutContent() {
    const auto& container = viewIfLoaded();
    if (!container) {
        return;
    }
    CGFloat top = barTop();
    navigationBar_->setFrame({0, top, container->bounds().width(), UINavigationBar::kHeight});
    const auto& backdrop = navigationBar_->statusBarBackdrop();
    backdrop->setFrame({0, 0, container->bounds().width(), top});
    backdrop->setHidden(navigationBarHidden_ || top <= 0);
    std::shared_ptr<UIViewController> shown = topViewController();
    // Only a top view already inside the container is resized here; otherwise showTop inserts it
    // and sets its frame.
    if (shown && shown->isViewLoaded() && shown->viewIfLoaded()->superview() == container.get()) {
        shown->viewIfLoaded()->setFrame(contentFrame());
    }
}

CGRect UINavigationController::contentFrame() const {
    // Before the view loads, the main screen's bounds are used for the area.
    CGRect area = viewIfLoaded() ? viewIfLoaded()->bounds() : UIScreen::mainScreen().bounds();
    if (navigationBarHidden_) {
        return area;
    }
    CGFloat below = barTop() + UINavigationBar::kHeight;
    // Example: in an area 812 tall with barTop 44 and bar height H, the content starts at 44 + H
    // and is 812 − 44 − H tall, never less than 0.
    return {area.minX(), area.minY() + below, area.width(), std::max<CGFloat>(0, area.height() - below)};
}

CGFloat UINavigationController::barTop() const {
    // A bar at the top of the window sits below the status bar.
    const auto& container = viewIfLoaded();
    UIWindow* window = container ? container->window() : nullptr;
    // A container that is not in a window, or is the window itself, has no status bar above it, so
    // the bar sits at 0.
    if (!window || window == container.get()) {
        return 0;
    }
    // Only a container whose origin maps to window y 0 gets the status bar inset; one placed lower
    // is already below the status bar.
    return container->convertPointToView({0, 0}, nullptr).y == 0 ? UIScreen::mainScreen().safeAreaInsets().top : 0;
}

std::vector<std::shared_ptr<UINavigationItem>> UINavigationController::items() {
    std::vector<std::shared_ptr<UINavigationItem>> items;
    // One navigation item per stack entry, root first, which is the order setItems receives.
    for (auto& controller : stack_) {
        items.push_back(controller->navigationItem());
    }
    return items;
}

} // namespace vantrel::uikit
