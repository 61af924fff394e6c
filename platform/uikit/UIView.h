#pragma once

#include "platform/foundation/NSObject.h"
#include "platform/uikit/CGGeometry.h"
#include "platform/uikit/UIEdgeInsets.h"
#include "platform/uikit/UIViewAutoresizing.h"
#include "platform/uikit/autolayout/NSLayoutDimension.h"
#include "platform/uikit/autolayout/NSLayoutXAxisAnchor.h"
#include "platform/uikit/autolayout/NSLayoutYAxisAnchor.h"
#include "platform/uikit/drawing/CALayer.h"
#include "platform/uikit/drawing/UIColor.h"
#include "platform/uikit/drawing/UIViewContentMode.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vantrel::uikit {

class GraphicsContext;
class LayoutNode;
class UIGestureRecognizer;
class UILayoutGuide;
class UIViewController;
class UIWindow;
struct ViewPresentation;

// A rectangle in a tree of views. A view owns its subviews and knows its
// superview without owning it; views are made with std::make_shared, as the
// tree holds them by std::shared_ptr. Main thread only.
class UIView : public foundation::NSObject, public std::enable_shared_from_this<UIView> {
public:
    UIView();
    explicit UIView(CGRect frame);
    ~UIView() override;

    // --- Hierarchy. A later subview is drawn, and hit, above an earlier one.
    UIView* superview() const { return superview_; }
    const std::vector<std::shared_ptr<UIView>>& subviews() const { return subviews_; }
    // Takes the view from its former superview, if any; raises an Error for a
    // view that would become its own ancestor.
    void addSubview(std::shared_ptr<UIView> view);
    void insertSubview(std::shared_ptr<UIView> view, std::size_t index);
    void removeFromSuperview();
    // Whether the view is this one or one of its ancestors.
    bool isDescendantOfView(const UIView* view) const;
    // The window at the top of this view's tree; none while the view is outside
    // one. A window is its own window.
    UIWindow* window() const;
    // Called on the view and on each view inside it once they entered a
    // window or left one (window() tells which), after the move: a view with
    // content shown by the host (a web view) attaches or detaches it here.
    virtual void didMoveToWindow() {}

    // --- Geometry. The frame is the view's rectangle in its superview; the
    // bounds are the same rectangle in the view's own coordinates, whose origin
    // shifts what the subviews show (scrolling).
    CGRect frame() const { return frame_; }
    void setFrame(CGRect frame);
    CGRect bounds() const { return {boundsOrigin_, frame_.size}; }
    // A new size keeps the view's centre where it was.
    void setBounds(CGRect bounds);

    // A null view stands for the window: the top of this view's tree. Raises an
    // Error when the two views are in different trees.
    CGPoint convertPointToView(CGPoint point, const UIView* view) const;
    CGPoint convertPointFromView(CGPoint point, const UIView* view) const;
    CGRect convertRectToView(CGRect rect, const UIView* view) const;

    // --- Appearance.
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    CGFloat alpha() const { return alpha_; }
    // Kept within 0...1.
    void setAlpha(CGFloat alpha);
    const std::optional<UIColor>& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<UIColor> color);
    // The view's own tint, else the nearest ancestor's, else the system tint.
    UIColor tintColor() const;
    void setTintColor(std::optional<UIColor> color);
    // Scale-to-fill until set.
    UIViewContentMode contentMode() const { return contentMode_; }
    void setContentMode(UIViewContentMode mode) {
        contentMode_ = mode;
        setNeedsDisplay();
    }
    CALayer& layer() { return layer_; }
    const CALayer& layer() const { return layer_; }
    bool clipsToBounds() const { return layer_.masksToBounds(); }
    void setClipsToBounds(bool clips) { layer_.setMasksToBounds(clips); }

    // --- Touches.
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    // The deepest, topmost visible and interaction-enabled view at the point
    // (in this view's coordinates); none when this view cannot take it.
    // Touches go where things are drawn: a subview drawn beyond the bounds
    // of a view that does not clip is hit there, and an empty container (a
    // plain UIView with no background, border, tap action or recogniser, and
    // not a controller's root view) lets a touch through to what lies behind
    // it unless a subview takes it.
    UIView* hitTest(CGPoint point);
    // Where, in this view's coordinates, hitTest lands on the target or on a
    // view inside it: the same rule, asked for every point at once, as
    // rectangles that never overlap. A host of native content (a web page)
    // takes input there and nowhere else.
    std::vector<CGRect> touchAreaOf(const UIView& target);
    bool pointInside(CGPoint point) const;
    // Set while the host shows native content over the view (a page, see
    // display::NativeWidgetHost): it is drawn there, so even a plain view
    // then takes the touches there.
    void setShowsHostedContent(bool shows) { showsHostedContent_ = shows; }
    // The action a tap on this view, or on a subview without one, performs
    // (see touchesEnded).
    const std::function<void()>& onTap() const { return onTap_; }
    void setOnTap(std::function<void()> action) { onTap_ = std::move(action); }

    // Gesture recognisers watch the touches that begin on this view or inside
    // it (see TouchSequence); the view owns them.
    void addGestureRecognizer(std::shared_ptr<UIGestureRecognizer> recognizer);
    void removeGestureRecognizer(const UIGestureRecognizer& recognizer);
    const std::vector<std::shared_ptr<UIGestureRecognizer>>& gestureRecognizers() const {
        return gestureRecognizers_;
    }

    // A touch that began on this view (the view hit there) arrives here step
    // by step, at points in this view's coordinates, unless a gesture
    // recogniser takes it, which cancels it here. By default a view passes
    // each step on to its superview, except that a view with a tap action
    // performs it when a touch ends inside it. A view that handles touches
    // itself (a control) overrides all four, and returns from touchesEnded
    // whether the touch performed something.
    virtual void touchesBegan(CGPoint point);
    virtual void touchesMoved(CGPoint point);
    virtual bool touchesEnded(CGPoint point);
    virtual void touchesCancelled();
    // A wheel or touchpad scroll over the view, by the distance its content
    // should move: a view that scrolls that way moves and returns true; by
    // default none does, and the window asks the superview (see
    // UIWindow::scrollAt).
    virtual bool scrollBy(CGPoint /*delta*/) { return false; }

    // --- First responder: the one view of a window that typing goes to (see
    // UIWindow). Only a view that takes input can become it.
    virtual bool canBecomeFirstResponder() const { return false; }
    // Whether the view is its window's first responder after the call: false
    // for a view that cannot become one or is outside a window.
    bool becomeFirstResponder();
    // Gives the status up if the view holds it; a view that leaves its window
    // gives it up too.
    bool resignFirstResponder();
    bool isFirstResponder() const;

    // --- Layout. A view that needs layout is laid out by the next layout pass:
    // soon after on the main loop when it is in a window, or at once by
    // layoutIfNeeded. The pass runs layoutSubviews top-down.
    void setNeedsLayout();
    bool needsLayout() const { return needsLayout_; }
    void layoutIfNeeded();
    virtual void layoutSubviews();

    // --- Animation. The block runs at once and leaves every value final; the
    // frames, alphas and background colours it changes are drawn moving there
    // over the duration (seconds), see ViewAnimation. The completion runs
    // later from the main loop, once the duration has passed.
    static void animateWithDuration(double duration, const std::function<void()>& animations,
                                    std::function<void(bool finished)> completion = {});

    // --- Presentation: the values drawn now. While an animation moves one
    // of them it lies between where it was shown and the model value;
    // otherwise it is the model value.
    CGRect presentationFrame() const;
    CGFloat presentationAlpha() const;
    std::optional<UIColor> presentationBackgroundColor() const;
    // Whether an animation moves the view's frame or alpha now.
    bool isMovedByAnimation() const;

    // --- Display. Marks what the view draws as changed (see CALayer's
    // versions) and the window the view is in as needing to be drawn again
    // (see UIWindow::needsDisplay). The view's own setters ask for it; a view
    // whose content changes otherwise must ask, or a picture the renderer
    // kept of it goes on showing the old content.
    void setNeedsDisplay();

    // --- Drawing. The renderer paints the background, then calls this with
    // a context in the view's own coordinates, then draws the subviews on
    // top. Views with content of their own (text, images) override it.
    virtual void drawRect(GraphicsContext& context, CGRect bounds);
    // True when drawRect paints at most one picture and nothing else: a
    // translucent view of that kind without subviews, background or border
    // is drawn with its opacity directly, not through a whole offscreen copy.
    virtual bool drawsOnePicture() const { return false; }
    // Makes ahead, off the main thread where it can, what drawing its content
    // at the scale (device pixels per point) will take: a window asks its
    // laid-out views before its first frame.
    virtual void prepareToDraw(CGFloat /*scale*/) const {}
    // True when drawRect covers the whole bounds with opaque pixels: a
    // picture kept of the view then has no alpha, and costs less to lay down.
    virtual bool drawsOpaquely() const { return false; }

    // --- Intrinsic size: the size the view's content asks for, which the
    // constraint engine gives it at a lower priority. A component of
    // UIViewNoIntrinsicMetric asks for nothing in that direction.
    static constexpr CGFloat UIViewNoIntrinsicMetric = -1;
    virtual CGSize intrinsicContentSize() const;
    // Called by a view whose content changed its intrinsic size.
    void invalidateIntrinsicContentSize();

    // --- Constraints (see NSLayoutConstraint; LayoutEngine solves them). The
    // anchors of the view's rectangle.
    NSLayoutYAxisAnchor topAnchor() { return {weak_from_this(), nullptr, NSLayoutAttribute::Top}; }
    NSLayoutYAxisAnchor bottomAnchor() { return {weak_from_this(), nullptr, NSLayoutAttribute::Bottom}; }
    NSLayoutYAxisAnchor centerYAnchor() { return {weak_from_this(), nullptr, NSLayoutAttribute::CenterY}; }
    NSLayoutXAxisAnchor leadingAnchor() { return {weak_from_this(), nullptr, NSLayoutAttribute::Leading}; }
    NSLayoutXAxisAnchor trailingAnchor() { return {weak_from_this(), nullptr, NSLayoutAttribute::Trailing}; }
    NSLayoutXAxisAnchor centerXAnchor() { return {weak_from_this(), nullptr, NSLayoutAttribute::CenterX}; }
    NSLayoutDimension widthAnchor() { return {weak_from_this(), nullptr, NSLayoutAttribute::Width}; }
    NSLayoutDimension heightAnchor() { return {weak_from_this(), nullptr, NSLayoutAttribute::Height}; }
    // The bounds less the layout margins and, for a controller's root view,
    // less its safe area.
    const UILayoutGuide& layoutMarginsGuide();
    // See LayoutGuides::defaultLayoutMargins until set.
    UIEdgeInsets layoutMargins() const;
    void setLayoutMargins(UIEdgeInsets margins);
    // See LayoutGuides::safeAreaInsets.
    UIEdgeInsets safeAreaInsets() const;
    // On until turned off: the frame holds the view where it is set, and the
    // autoresizing mask moves it with its superview's size. Off, its
    // constraints place it.
    bool translatesAutoresizingMaskIntoConstraints() const { return translatesAutoresizingMaskIntoConstraints_; }
    void setTranslatesAutoresizingMaskIntoConstraints(bool translates);
    // None until set.
    UIViewAutoresizing autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(UIViewAutoresizing mask);

protected:
    // --- What a view asks of the top of its tree. A window answers through
    // its host (see UIWindow, WindowHost); a tree outside a window has no one
    // to ask.
    virtual void treeNeedsLayoutPass() {}
    virtual void treeNeedsDisplay() {}
    // The view (none: no view) asks to be the one typing goes to.
    virtual void treeFirstResponderRequested(UIView* /*view*/) {}
    // The view is about to leave the tree.
    virtual void treeViewWillLeave(const UIView& /*view*/) {}
    // The view, inside the tree, runs animations.
    virtual void treeAnimationsRunning() {}

private:
    friend class LayoutAutoresizing;
    friend class LayoutConflicts;
    friend class LayoutEngine;
    friend class LayoutGuides;
    friend class LayoutPass;
    friend class ViewAnimation;
    friend class UIViewController;

    UIView& top();
    bool isEmptyContainer() const;
    // The one rule of where touches land, walked for a point or an area
    // (see UIView.cpp).
    template <class Area, class Claim>
    Area claimTouches(const Area& area, const Claim& claim);
    // Tells the view and those inside it that their window changed.
    void movedToWindow();
    void detachFromSuperview();
    void markAncestorsForLayout();
    // Where or how the view is laid on its superview changed, not what it draws.
    void placementChanged();
    void tintChanged();
    void layoutSubtree();
    CGPoint pointInRoot(CGPoint point, const UIView*& root) const;

    UIView* superview_ = nullptr;
    std::vector<std::shared_ptr<UIView>> subviews_;
    // The controller whose root view this is; told after each layout of it.
    UIViewController* viewController_ = nullptr;

    CGRect frame_;
    CGPoint boundsOrigin_;
    bool hidden_ = false;
    CGFloat alpha_ = 1;
    std::optional<UIColor> backgroundColor_;
    std::optional<UIColor> tintColor_;
    UIViewContentMode contentMode_ = UIViewContentMode::ScaleToFill;
    CALayer layer_{*this};
    bool userInteractionEnabled_ = true;
    bool showsHostedContent_ = false;
    std::function<void()> onTap_;
    std::vector<std::shared_ptr<UIGestureRecognizer>> gestureRecognizers_;

    // A new view has never been laid out.
    bool needsLayout_ = true;
    // Some view below this one needs layout.
    bool subtreeNeedsLayout_ = false;

    bool translatesAutoresizingMaskIntoConstraints_ = true;
    UIViewAutoresizing autoresizingMask_ = UIViewAutoresizing::None;
    std::optional<UIEdgeInsets> layoutMargins_;
    // The layout engine's state for the view, once it has any.
    std::unique_ptr<LayoutNode> layoutNode_;
    // While animations move values of the view.
    std::unique_ptr<ViewPresentation> presentation_;
};

} // namespace vantrel::uikit
