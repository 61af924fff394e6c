/*
 * Keeps a tree of views consistent. Inserting or removing a view updates the superview links, the
 * layout engine, the window notices, and the layout or redraw that each change invalidates, asking
 * the top of the tree through the protected tree hooks. Points convert by walking up to the root.
 * One template walk, claimTouches, decides both which view a point hits and which rectangles a
 * target takes. Layout runs layoutSubviews top-down, with the engine applying constraint frames
 * before and after, and animations end through one-shot timers kept in a table by id.
 */
#include "platform/uikit/UIView.h"

#include "platform/foundation/Error.h"
#include "platform/foundation/Timer.h"
#include "platform/uikit/UIEnvironment.h"
#include "platform/uikit/UIWindow.h"
#include "platform/uikit/ViewAnimation.h"
#include "platform/uikit/autolayout/LayoutEngine.h"
#include "platform/uikit/autolayout/LayoutNode.h"
#include "platform/uikit/autolayout/UILayoutGuide.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/input/TouchArea.h"
#include "platform/uikit/input/UIGestureRecognizer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <map>
#include <typeinfo>

namespace vantrel::uikit {
namespace {

// Views below this alpha are treated as invisible to touches.
constexpr CGFloat kMinimumHitAlpha = 0.01;

// The tint of a tree in which no view sets one.
const UIColor kSystemTint = UIColor::colorWithRed(0, 122.0 / 255, 1, 1);

// Dropping a Timer cancels it, so each pending completion keeps its timer here
// until it fires.
std::map<std::uint64_t, foundation::Timer>& pendingCompletions() {
    static std::map<std::uint64_t, foundation::Timer> pending;
    return pending;
}

} // namespace

UIView::UIView() = default;

UIView::UIView(CGRect frame) : frame_(frame) {}

UIView::~UIView() {
    // Subviews kept alive by other owners would otherwise point at this destroyed view, so each is
    // left with no superview.
    for (auto& subview : subviews_) {
        subview->superview_ = nullptr;
    }
    // Only a view the engine has a node for has engine state to drop.
    if (layoutNode_) {
        LayoutEngine::shared().viewWillBeDestroyed(*this);
    }
}

// --- Hierarchy

void UIView::addSubview(std::shared_ptr<UIView> view) {
    insertSubview(std::move(view), subviews_.size());
}

void UIView::insertSubview(std::shared_ptr<UIView> view, std::size_t index) {
    if (!view) {
        foundation::raiseError("UIView", "cannot add a null subview");
    }
    // True when the view is this one or one of its ancestors: inserting it would make a cycle, as
    // with a view added to its own subview.
    if (isDescendantOfView(view.get())) {
        foundation::raiseError("UIView", "cannot add a view inside itself");
    }
    UIView* former = view->superview_;
    // The former window is read before detaching, so the move notice below goes out only when the
    // window actually changes.
    UIWindow* formerWindow = former ? view->window() : nullptr;
    // Reordering within the same superview keeps the view's constraints: the engine hears of
    // neither leaving nor arriving.
    if (former && former != this) {
        LayoutEngine::shared().viewWillLeaveSuperview(*view);
    }
    // The parameter still owns the view, so erasing it from the former superview's list cannot
    // destroy it.
    view->detachFromSuperview();
    if (former && former != this) {
        former->setNeedsLayout();
    }
    // Indexes past the end append. When reordering, the count is taken after the view has left:
    // subviews A, B, C with A inserted at 2 become B, C, A.
    index = std::min(index, subviews_.size());
    view->superview_ = this;
    // Read before the move empties the pointer; a new view, never laid out, always has
    // needsLayout_ set.
    bool subtreeNeedsLayout = view->needsLayout_ || view->subtreeNeedsLayout_;
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), std::move(view));
    if (former != this) {
        LayoutEngine::shared().viewDidMoveToSuperview(*subviews_[index]);
    }
    if (subtreeNeedsLayout) {
        subtreeNeedsLayout_ = true;
    }
    subviews_[index]->placementChanged();
    if (window() != formerWindow) {
        subviews_[index]->movedToWindow();
    }
    setNeedsLayout();
}

void UIView::removeFromSuperview() {
    UIView* former = superview_;
    if (!former) {
        return;
    }
    // The superview may hold the last reference; this keeps the view alive
    // until the function returns.
    auto self = shared_from_this();
    // Read before detaching, because afterwards the view is the top of its own tree.
    bool wasInWindow = window() != nullptr;
    LayoutEngine::shared().viewWillLeaveSuperview(*this);
    detachFromSuperview();
    LayoutEngine::shared().viewDidMoveToSuperview(*this);
    if (wasInWindow) {
        movedToWindow();
    }
    former->setNeedsLayout();
}

void UIView::movedToWindow() {
    // This runs after the move, so top() is the new tree's top; a view with a presentation tells
    // it that animations run there.
    if (presentation_) {
        top().treeAnimationsRunning();
    }
    didMoveToWindow();
    // didMoveToWindow may change the subviews; the copy keeps the walk valid.
    auto subviews = subviews_;
    for (auto& subview : subviews) {
        subview->movedToWindow();
    }
}

void UIView::detachFromSuperview() {
    if (!superview_) {
        return;
    }
    // Told while superview_ still leads to the old tree's top, as is the redraw that
    // placementChanged asks for.
    top().treeViewWillLeave(*this);
    placementChanged();
    auto& siblings = superview_->subviews_;
    auto found = std::find_if(siblings.begin(), siblings.end(),
                              [this](const std::shared_ptr<UIView>& sibling) { return sibling.get() == this; });
    superview_ = nullptr;
    // Erasing may release the last owner and destroy this view, so it comes last; both callers
    // hold a reference across it.
    if (found != siblings.end()) {
        siblings.erase(found);
    }
}

bool UIView::isDescendantOfView(const UIView* view) const {
    for (const UIView* ancestor = this; ancestor; ancestor = ancestor->superview_) {
        if (ancestor == view) {
            return true;
        }
    }
    return false;
}

UIView& UIView::top() {
    UIView* top = this;
    while (top->superview_) {
        top = top->superview_;
    }
    return *top;
}

UIWindow* UIView::window() const {
    const UIView* top = this;
    while (top->superview_) {
        top = top->superview_;
    }
    return dynamic_cast<UIWindow*>(const_cast<UIView*>(top));
}

// --- Geometry

void UIView::setFrame(CGRect frame) {
    CGSize oldSize = frame_.size;
    bool resized = frame.size != frame_.size;
    if (frame != frame_) {
        ViewAnimation::frameWillChange(*this);
        // A new size changes what the view draws; a move alone changes only where it lies.
        if (resized) {
            setNeedsDisplay();
        } else {
            placementChanged();
        }
    }
    frame_ = frame;
    if (resized) {
        setNeedsLayout();
    }
    // The engine hears of every call, even one that leaves the frame unchanged.
    LayoutEngine::shared().frameDidChange(*this, oldSize);
}

void UIView::setBounds(CGRect bounds) {
    // A new bounds origin is a scroll: the subviews show shifted, so the view is drawn again.
    if (bounds.origin != boundsOrigin_) {
        boundsOrigin_ = bounds.origin;
        setNeedsDisplay();
    }
    // A scroll keeps the size: recentring the frame then could only move it
    // by a rounding error.
    if (bounds.size == frame_.size) {
        return;
    }
    // Example: a frame of 0,0,100,100 given a bounds size of 50 by 50 keeps its centre at 50,50
    // and becomes 25,25,50,50.
    CGPoint center = frame_.center();
    setFrame({{center.x - bounds.size.width / 2, center.y - bounds.size.height / 2}, bounds.size});
}

CGPoint UIView::pointInRoot(CGPoint point, const UIView*& root) const {
    const UIView* view = this;
    while (view->superview_) {
        // Each level adds its frame origin and takes away its bounds origin. For example, point
        // 5,5 in a view at frame 10,20, inside a view at 0,0 scrolled to bounds origin 0,100,
        // becomes 15,25 and then 15,-75.
        point = {point.x - view->boundsOrigin_.x + view->frame_.origin.x,
                 point.y - view->boundsOrigin_.y + view->frame_.origin.y};
        view = view->superview_;
    }
    root = view;
    return point;
}

CGPoint UIView::convertPointToView(CGPoint point, const UIView* view) const {
    const UIView* root = nullptr;
    CGPoint inRoot = pointInRoot(point, root);
    if (!view) {
        return inRoot;
    }
    const UIView* otherRoot = nullptr;
    CGPoint originOfView = view->pointInRoot({0, 0}, otherRoot);
    if (root != otherRoot) {
        foundation::raiseError("UIView", "cannot convert between views of different trees");
    }
    // Both points are in the same root's coordinates, so their difference is the point relative to
    // the other view's origin.
    return {inRoot.x - originOfView.x, inRoot.y - originOfView.y};
}

CGPoint UIView::convertPointFromView(CGPoint point, const UIView* view) const {
    if (view) {
        return view->convertPointToView(point, this);
    }
    const UIView* root = nullptr;
    // With no view, the point is taken as being in the root's coordinates; no tree check is made
    // on this path.
    CGPoint origin = pointInRoot({0, 0}, root);
    return {point.x - origin.x, point.y - origin.y};
}

CGRect UIView::convertRectToView(CGRect rect, const UIView* view) const {
    return {convertPointToView(rect.origin, view), rect.size};
}

// --- Appearance

void UIView::setHidden(bool hidden) {
    if (hidden != hidden_) {
        hidden_ = hidden;
        // Hiding changes whether the view shows, not what it draws, so its contents are not
        // marked.
        placementChanged();
    }
}

void UIView::setAlpha(CGFloat alpha) {
    // Clamped before comparing: setting 1.5 on a view already at alpha 1 changes nothing.
    alpha = std::clamp(alpha, 0.0, 1.0);
    if (alpha != alpha_) {
        ViewAnimation::alphaWillChange(*this);
        alpha_ = alpha;
        placementChanged();
    }
}

void UIView::setBackgroundColor(std::optional<UIColor> color) {
    if (color != backgroundColor_) {
        ViewAnimation::backgroundColorWillChange(*this);
        backgroundColor_ = std::move(color);
        setNeedsDisplay();
    }
}

void UIView::setTintColor(std::optional<UIColor> color) {
    tintColor_ = std::move(color);
    tintChanged();
}

void UIView::tintChanged() {
    // Views inside draw in the tint they inherit.
    layer_.contentsChanged();
    // Every descendant is told, even one with its own tint, whose colour does not change.
    for (auto& subview : subviews_) {
        subview->tintChanged();
    }
    setNeedsDisplay();
}

UIColor UIView::tintColor() const {
    // Example: an untinted view under a superview tinted red answers red; with no tint anywhere up
    // to the top, it answers kSystemTint.
    for (const UIView* view = this; view; view = view->superview_) {
        if (view->tintColor_) {
            return *view->tintColor_;
        }
    }
    return kSystemTint;
}

// --- Touches

namespace {

// A single point as an area, for hitTest: the same walk as touchAreaOf.
class PointArea {
public:
    PointArea() = default;
    explicit PointArea(CGPoint point) : point_(point) {}
    bool isEmpty() const { return !point_; }
    PointArea within(const CGRect& rect) const { return point_ && rect.contains(*point_) ? *this : PointArea(); }
    PointArea moved(CGFloat dx, CGFloat dy) const {
        return point_ ? PointArea({point_->x - dx, point_->y - dy}) : PointArea();
    }
    // Taking any non-empty area from a point empties it, since whatever a subview took was that
    // same point.
    PointArea minus(const PointArea& other) const { return other.isEmpty() ? *this : PointArea(); }
    PointArea plus(const PointArea& other) const { return isEmpty() ? other : *this; }

private:
    std::optional<CGPoint> point_;
};

} // namespace

// A view that cannot take touches takes none, nor does anything inside it;
// one that clips takes none beyond its bounds; later subviews come first;
// what they leave inside the bounds is the view's own unless it is an empty
// container. Each view that takes a part is told once, the deepest first.
template <class Area, class Claim>
Area UIView::claimTouches(const Area& area, const Claim& claim) {
    // A hidden view, one with interaction off, or one below the alpha threshold takes nothing, and
    // neither does its whole subtree.
    if (hidden_ || !userInteractionEnabled_ || alpha_ < kMinimumHitAlpha) {
        return Area();
    }
    // A view that does not clip offers its subviews the area beyond its bounds too.
    Area open = clipsToBounds() ? area.within(bounds()) : area;
    Area taken;
    for (auto it = subviews_.rbegin(); it != subviews_.rend() && !open.isEmpty(); ++it) {
        UIView& subview = **it;
        // This is the offset from this view's bounds coordinates to the subview's own: a subview
        // at frame origin 10,10 with bounds origin 0,0 sees this view's point 15,15 as 5,5.
        CGFloat dx = subview.frame_.origin.x - subview.boundsOrigin_.x;
        CGFloat dy = subview.frame_.origin.y - subview.boundsOrigin_.y;
        Area theirs = subview.claimTouches(open.moved(dx, dy), claim).moved(-dx, -dy);
        if (!theirs.isEmpty()) {
            open = open.minus(theirs);
            taken = taken.plus(theirs);
        }
    }
    if (!isEmptyContainer()) {
        // The view's own part is limited to its bounds even when it does not clip.
        if (Area own = open.within(bounds()); !own.isEmpty()) {
            // Called after the subviews have claimed, so the deepest view is told first.
            claim(*this, own);
            taken = taken.plus(own);
        }
    }
    return taken;
}

UIView* UIView::hitTest(CGPoint point) {
    UIView* hit = nullptr;
    // For a point, at most one view claims: once one takes it, nothing is left open for the views
    // around it. If no view claims, as over an empty container with no subview there, the result
    // is null.
    claimTouches(PointArea(point), [&](UIView& view, const PointArea&) {
        if (!hit) {
            hit = &view;
        }
    });
    return hit;
}

std::vector<CGRect> UIView::touchAreaOf(const UIView& target) {
    std::vector<CGRect> found;
    // Each part keeps the coordinates the walk began in: this view's.
    claimTouches(TouchArea::everywhere(), [&](UIView& view, const TouchArea& own) {
        // The target's own parts and those of views inside it count; other views' parts are
        // skipped but still block what lies beneath them.
        if (view.isDescendantOfView(&target)) {
            found.insert(found.end(), own.rects().begin(), own.rects().end());
        }
    });
    return found;
}

bool UIView::isEmptyContainer() const {
    // Only the plain class: a subclass may draw or handle touches of its own;
    // a controller's root view is a screen, which covers what lies behind.
    return typeid(*this) == typeid(UIView) && !viewController_ && !showsHostedContent_ && (!backgroundColor_ || backgroundColor_->alpha() <= 0) &&
           layer_.borderWidth() <= 0 && !onTap_ && gestureRecognizers_.empty();
}

bool UIView::pointInside(CGPoint point) const {
    return bounds().contains(point);
}

void UIView::addGestureRecognizer(std::shared_ptr<UIGestureRecognizer> recognizer) {
    if (!recognizer) {
        foundation::raiseError("UIView", "cannot add a null gesture recognizer");
    }
    // A recogniser attached to another view leaves it first, so it belongs to one view at a time.
    if (UIView* former = recognizer->view(); former && former != this) {
        former->removeGestureRecognizer(*recognizer);
    }
    if (recognizer->view() == this) {
        return;
    }
    recognizer->view_ = weak_from_this();
    gestureRecognizers_.push_back(std::move(recognizer));
}

void UIView::removeGestureRecognizer(const UIGestureRecognizer& recognizer) {
    auto found = std::find_if(gestureRecognizers_.begin(), gestureRecognizers_.end(),
                              [&](const auto& attached) { return attached.get() == &recognizer; });
    if (found != gestureRecognizers_.end()) {
        (*found)->view_.reset();
        gestureRecognizers_.erase(found);
    }
}

void UIView::touchesBegan(CGPoint point) {
    if (superview_) {
        superview_->touchesBegan(convertPointToView(point, superview_));
    }
}

void UIView::touchesMoved(CGPoint point) {
    if (superview_) {
        superview_->touchesMoved(convertPointToView(point, superview_));
    }
}

bool UIView::touchesEnded(CGPoint point) {
    if (onTap_) {
        // A touch ending outside a view with a tap action performs nothing and stops there,
        // without reaching the superview.
        if (!pointInside(point)) {
            return false;
        }
        // The action may take the view out of the tree; it stays alive until
        // the action returns.
        auto keep = weak_from_this().lock();
        // The copy keeps the function alive if the action replaces or clears onTap_.
        auto action = onTap_;
        action();
        return true;
    }
    // Without a tap action the superview decides; at the top of the tree the answer is false.
    return superview_ && superview_->touchesEnded(convertPointToView(point, superview_));
}

void UIView::touchesCancelled() {
    if (superview_) {
        superview_->touchesCancelled();
    }
}

// --- Layout

void UIView::setNeedsLayout() {
    // The view is marked first, then its ancestors' subtree flags, and then the top is asked for a
    // layout pass and a redraw.
    needsLayout_ = true;
    markAncestorsForLayout();
    UIView& top = this->top();
    top.treeNeedsLayoutPass();
    top.treeNeedsDisplay();
}

void UIView::markAncestorsForLayout() {
    // The walk stops at the first ancestor already marked, taking those above it as marked
    // already.
    for (UIView* ancestor = superview_; ancestor && !ancestor->subtreeNeedsLayout_; ancestor = ancestor->superview_) {
        ancestor->subtreeNeedsLayout_ = true;
    }
}

void UIView::layoutIfNeeded() {
    // Frames from constraints first: they decide what needs layout.
    LayoutEngine::shared().applyPendingLayout();
    // An ancestor's layout may move or resize this view, so the pass starts at
    // the highest ancestor that needs one.
    UIView* start = this;
    // The loop runs to the top, so the highest ancestor that needs layout wins: with parent and
    // grandparent both marked, the pass starts at the grandparent.
    for (UIView* ancestor = superview_; ancestor; ancestor = ancestor->superview_) {
        if (ancestor->needsLayout_) {
            start = ancestor;
        }
    }
    start->layoutSubtree();
}

void UIView::layoutSubtree() {
    if (!needsLayout_ && !subtreeNeedsLayout_) {
        return;
    }
    if (needsLayout_) {
        // Cleared before layoutSubviews runs, so a setNeedsLayout from inside it stays marked for
        // the next pass.
        needsLayout_ = false;
        layoutSubviews();
        // Frames it set may move views that constraints tie to them.
        LayoutEngine::shared().applyPendingLayout();
        if (viewController_) {
            viewController_->sendViewDidLayoutSubviews();
        }
    }
    // Each subview checks its own flags, so clearing this one first loses nothing below.
    subtreeNeedsLayout_ = false;
    // A layoutSubviews may add or remove subviews; the copy keeps the walk valid.
    auto subviews = subviews_;
    for (auto& subview : subviews) {
        subview->layoutSubtree();
    }
}

void UIView::layoutSubviews() {}

// --- First responder

bool UIView::becomeFirstResponder() {
    UIWindow* window = this->window();
    // A view outside a window, or one that cannot take input, asks nothing and answers false.
    if (!window || !canBecomeFirstResponder()) {
        return false;
    }
    top().treeFirstResponderRequested(this);
    return isFirstResponder();
}

bool UIView::resignFirstResponder() {
    if (isFirstResponder()) {
        top().treeFirstResponderRequested(nullptr);
    }
    return true;
}

bool UIView::isFirstResponder() const {
    UIWindow* window = this->window();
    return window && window->firstResponder() == this;
}

// --- Drawing and intrinsic size

void UIView::drawRect(GraphicsContext&, CGRect) {}

CGSize UIView::intrinsicContentSize() const {
    return {UIViewNoIntrinsicMetric, UIViewNoIntrinsicMetric};
}

void UIView::invalidateIntrinsicContentSize() {
    // What the view shows changed, and with it the size it asks for.
    layer_.contentsChanged();
    LayoutEngine::shared().intrinsicContentSizeDidChange(*this);
    // The size is solved with the superview's constraints.
    setNeedsLayout();
    // The superview lays out too, since its constraints place this view at the new size.
    if (superview_) {
        superview_->setNeedsLayout();
    }
}

// --- Constraints

const UILayoutGuide& UIView::layoutMarginsGuide() {
    return LayoutEngine::shared().node(*this).marginsGuide;
}

UIEdgeInsets UIView::layoutMargins() const {
    return layoutMargins_ ? *layoutMargins_ : LayoutGuides::defaultLayoutMargins(*this);
}

void UIView::setLayoutMargins(UIEdgeInsets margins) {
    layoutMargins_ = margins;
    LayoutEngine::shared().layoutMarginsDidChange(*this);
}

UIEdgeInsets UIView::safeAreaInsets() const {
    return LayoutGuides::safeAreaInsets(*this);
}

void UIView::setTranslatesAutoresizingMaskIntoConstraints(bool translates) {
    if (translates != translatesAutoresizingMaskIntoConstraints_) {
        translatesAutoresizingMaskIntoConstraints_ = translates;
        LayoutEngine::shared().autoresizingDidChange(*this);
    }
}

void UIView::setAutoresizingMask(UIViewAutoresizing mask) {
    if (mask != autoresizingMask_) {
        autoresizingMask_ = mask;
        LayoutEngine::shared().autoresizingDidChange(*this);
    }
}

// --- Animation

void UIView::animateWithDuration(double duration, const std::function<void()>& animations,
                                 std::function<void(bool finished)> completion) {
    // Under the environment's flag, the animation runs with zero duration and the completion is
    // scheduled with zero delay.
    bool immediately = UIEnvironment::current().animationsCompleteImmediately;
    auto animation = ViewAnimation::run(immediately ? 0 : duration, animations);
    static std::uint64_t nextId = 0;
    std::uint64_t id = ++nextId;
    auto delay = immediately ? std::chrono::milliseconds(0)
                             : std::chrono::milliseconds(std::llround(std::max(duration, 0.0) * 1000));
    pendingCompletions().emplace(id, foundation::Timer::once(delay, [id, animation, completion = std::move(completion)] {
                                     // The spent timer is dropped first, so a completion that
                                     // starts a new animation finds the table tidy.
                                     pendingCompletions().erase(id);
                                     // The animation is ended when its time is up, and the
                                     // completion always receives true.
                                     animation->end();
                                     if (completion) {
                                         completion(true);
                                     }
                                 }));
}

// --- Presentation and display

CGRect UIView::presentationFrame() const {
    return ViewAnimation::presented(presentation_.get(), &ViewAnimation::Presentation::frame, frame_);
}

CGFloat UIView::presentationAlpha() const {
    return ViewAnimation::presented(presentation_.get(), &ViewAnimation::Presentation::alpha, alpha_);
}

std::optional<UIColor> UIView::presentationBackgroundColor() const {
    return ViewAnimation::presented(presentation_.get(), &ViewAnimation::Presentation::backgroundColor,
                                    backgroundColor_);
}

void UIView::setNeedsDisplay() {
    layer_.contentsChanged();
    top().treeNeedsDisplay();
}

void UIView::placementChanged() {
    layer_.placementChanged();
    top().treeNeedsDisplay();
}

bool UIView::isMovedByAnimation() const {
    // A presentation that moves only the background colour does not count.
    return presentation_ && (presentation_->frame || presentation_->alpha);
}

} // namespace vantrel::uikit
