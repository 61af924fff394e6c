/*
 * Scrolls by moving the view's bounds origin; every change of offset goes through applyOffset,
 * which also requests layout. Animated scrolls pair a repeating frame timer, which steps an eased
 * offset, with a view animation of the same duration whose completion lands on the target. A
 * generation number makes a replaced animation's completion do nothing. A touch records where it
 * began, in window coordinates. Once it passes the threshold it becomes a drag that moves the
 * offset and cancels the content touch; a lift either springs the content back through an
 * unreported animation or counts as a tap. layoutSubviews clamps the offset only when the size
 * changed.
 */
#include "platform/uikit/lists/UIScrollView.h"

#include "platform/uikit/ViewAnimation.h"

#include <algorithm>
#include <cmath>

namespace vantrel::uikit {
namespace {

// Frames of a running scroll animation, about sixty a second.
constexpr std::chrono::milliseconds kFrameInterval{16};

// How far past an end a bouncing drag goes: half of what the finger moved.
CGFloat rubberBand(CGFloat value, CGFloat minimum, CGFloat maximum) {
    if (value < minimum) {
        // Example: minimum 0 and a proposed -40 give -20, so the content moves half as far as the
        // finger past the end.
        return minimum + (value - minimum) / 2;
    }
    if (value > maximum) {
        return maximum + (value - maximum) / 2;
    }
    return value;
}

} // namespace

UIScrollView::UIScrollView() : UIScrollView(CGRect{}) {}

UIScrollView::UIScrollView(CGRect frame) : UIView(frame) {
    // Content outside the bounds is scrolled away, so it must not show.
    setClipsToBounds(true);
}

UIScrollView::~UIScrollView() = default;

void UIScrollView::setContentSize(CGSize size) {
    if (size == contentSize_) {
        return;
    }
    contentSize_ = size;
    setNeedsLayout();
}

void UIScrollView::setContentInset(UIEdgeInsets inset) {
    contentInset_ = inset;
    setNeedsLayout();
}

CGPoint UIScrollView::minimumContentOffset() const {
    return {-contentInset_.left, -contentInset_.top};
}

CGPoint UIScrollView::maximumContentOffset() const {
    CGPoint minimum = minimumContentOffset();
    CGSize size = bounds().size;
    // Example: content height 300, bottom inset 20, bounds height 200 give a maximum y of 120.
    // Content of height 100 would give -80, which is raised to the minimum, so the content can
    // only rest at the top.
    return {std::max(minimum.x, contentSize_.width + contentInset_.right - size.width),
            std::max(minimum.y, contentSize_.height + contentInset_.bottom - size.height)};
}

CGPoint UIScrollView::clampedOffset(CGPoint offset) const {
    CGPoint minimum = minimumContentOffset();
    CGPoint maximum = maximumContentOffset();
    return {std::clamp(offset.x, minimum.x, maximum.x), std::clamp(offset.y, minimum.y, maximum.y)};
}

void UIScrollView::setContentOffset(CGPoint offset, bool animated) {
    if (animated) {
        animateOffset(offset, true);
        return;
    }
    // Stopped first, so a later animation frame cannot move the content away from the offset set
    // here.
    stopAnimation();
    applyOffset(offset);
}

void UIScrollView::applyOffset(CGPoint offset) {
    if (offset == bounds().origin) {
        return;
    }
    setBounds({offset, bounds().size});
    setNeedsLayout();
}

// --- Animation. The end comes from the views' animation timing, so that
// tests that finish animations at once finish scrolls too; the frames in
// between only move the content along the way.

void UIScrollView::animateOffset(CGPoint offset, bool reportsEnd) {
    stopAnimation();
    // Each animation gets a new number; the completion below carries it so that finishAnimation
    // can tell an older animation's end from this one's.
    std::uint64_t generation = ++animationGeneration_;
    animation_ = Animation{generation, contentOffset(), offset, std::chrono::steady_clock::now(), reportsEnd};
    // Weak captures let the view go while its timer or completion is still pending; both then do
    // nothing.
    std::weak_ptr<UIView> weak = weak_from_this();
    frameTimer_ = foundation::Timer::repeating(kFrameInterval, [weak] {
        auto self = std::static_pointer_cast<UIScrollView>(weak.lock());
        if (!self || !self->animation_) {
            return false;
        }
        self->stepAnimation();
        return true;
    });
    // The end is driven by the view animation timing, not by the timer, so the final offset and
    // the report come from finishAnimation.
    animateWithDuration(kScrollAnimationDuration, {}, [weak, generation](bool) {
        if (auto self = std::static_pointer_cast<UIScrollView>(weak.lock())) {
            self->finishAnimation(generation);
        }
    });
}

void UIScrollView::stopAnimation() {
    animation_.reset();
    frameTimer_.cancel();
}

void UIScrollView::stepAnimation() {
    using Seconds = std::chrono::duration<double>;
    double elapsed = std::chrono::duration_cast<Seconds>(std::chrono::steady_clock::now() - animation_->start).count();
    // Eased as the views' animations are.
    double progress = ViewAnimation::easeInOut(std::clamp(elapsed / kScrollAnimationDuration, 0.0, 1.0));
    applyOffset({ViewAnimation::interpolate(animation_->from.x, animation_->to.x, progress),
                 ViewAnimation::interpolate(animation_->from.y, animation_->to.y, progress)});
}

void UIScrollView::finishAnimation(std::uint64_t generation) {
    // A replaced or stopped animation's completion arrives with an old generation or no animation,
    // and is ignored.
    if (!animation_ || animation_->generation != generation) {
        return;
    }
    // Copied out first because stopAnimation clears animation_.
    CGPoint target = animation_->to;
    bool reportsEnd = animation_->reportsEnd;
    stopAnimation();
    // Lands exactly on the target, whatever offset the last timer frame reached.
    applyOffset(target);
    if (!reportsEnd) {
        return;
    }
    if (auto delegate = delegate_.lock()) {
        // The delegate may let go of this view; it stays alive for the call.
        auto keep = shared_from_this();
        delegate->scrollViewDidEndScrollingAnimation(*this);
    }
}

void UIScrollView::layoutSubviews() {
    CGSize size = bounds().size;
    // Only a change of size can bring the current offset out of range here; other layout passes
    // leave it alone.
    if (size == laidOutSize_) {
        return;
    }
    laidOutSize_ = size;
    if (!drag_ && !animation_) {
        applyOffset(clampedOffset(contentOffset()));
    }
}

bool UIScrollView::scrollBy(CGPoint delta) {
    if (!scrollEnabled_) {
        return false;
    }
    CGPoint from = contentOffset();
    // Axes that cannot scroll keep their offset, and the result is clamped, so scrollBy never
    // bounces.
    CGPoint to = clampedOffset({scrollsHorizontally() ? from.x + delta.x : from.x,
                                scrollsVertically() ? from.y + delta.y : from.y});
    // Returns false when nothing would move, for example when the content is already at its top
    // and delta moves it further up; a running animation then keeps going.
    if (to == from) {
        return false;
    }
    stopAnimation();
    applyOffset(to);
    return true;
}

// --- Dragging

void UIScrollView::setScrollEnabled(bool enabled) {
    scrollEnabled_ = enabled;
    // Turning scrolling off mid-drag ends the drag at once, springing the content back within
    // range.
    if (!enabled && drag_) {
        endDrag();
    }
}

bool UIScrollView::scrollsHorizontally() const {
    // Unlike the vertical axis, this axis has no always-bounce setting.
    return contentSize_.width + contentInset_.left + contentInset_.right > bounds().size.width;
}

bool UIScrollView::scrollsVertically() const {
    return alwaysBounceVertical_ ||
           contentSize_.height + contentInset_.top + contentInset_.bottom > bounds().size.height;
}

void UIScrollView::touchesBegan(CGPoint point) {
    stopAnimation();
    // A new touch starts with no drag, even if an earlier one was left unfinished.
    drag_.reset();
    touch_ = Touch{convertPointToView(point, nullptr)};
    contentTouchBegan(point);
}

void UIScrollView::touchesMoved(CGPoint point) {
    if (!touch_) {
        return;
    }
    CGPoint inWindow = convertPointToView(point, nullptr);
    // The largest single-axis distance is compared. Example: a move of (8, 11) from the start
    // passes the threshold of 10 on y.
    if (!drag_ && scrollEnabled_ &&
        std::max(std::abs(inWindow.x - touch_->start.x), std::abs(inWindow.y - touch_->start.y)) > kDragThreshold) {
        // The drag starts where the touch left the threshold, so the content
        // does not jump by it.
        drag_ = Drag{inWindow, contentOffset()};
        // The content loses the touch once it drags, so a highlighted cell is unhighlighted and
        // the lift is not a tap.
        contentTouchCancelled();
    }
    if (drag_) {
        dragTo(inWindow);
    }
}

bool UIScrollView::touchesEnded(CGPoint point) {
    if (!touch_) {
        // A touch that did not begin here goes on to the superviews.
        return UIView::touchesEnded(point);
    }
    touch_.reset();
    if (drag_) {
        // Follows the finger to the lift point before any spring back, then reports the touch as
        // handled.
        dragTo(convertPointToView(point, nullptr));
        endDrag();
        return true;
    }
    // A lift without a drag is offered to the content as a tap first.
    return contentTapped(point) || UIView::touchesEnded(point);
}

void UIScrollView::touchesCancelled() {
    if (touch_) {
        touch_.reset();
        // A cancelled drag springs back as a lifted one does; a cancelled press only clears the
        // content touch.
        if (drag_) {
            endDrag();
        } else {
            contentTouchCancelled();
        }
    }
    UIView::touchesCancelled();
}

void UIScrollView::dragTo(CGPoint point) {
    CGPoint minimum = minimumContentOffset();
    CGPoint maximum = maximumContentOffset();
    auto follow = [this](CGFloat start, CGFloat moved, CGFloat low, CGFloat high) {
        // The offset moves opposite to the finger, so the content follows it. Example: start 0,
        // finger down 60, minimum 0 give -60, then -30 when bouncing or 0 otherwise.
        CGFloat proposed = start - moved;
        return bounces_ ? rubberBand(proposed, low, high) : std::clamp(proposed, low, high);
    };
    CGPoint offset = contentOffset();
    if (scrollsHorizontally()) {
        offset.x = follow(drag_->startOffset.x, point.x - drag_->startPoint.x, minimum.x, maximum.x);
    }
    if (scrollsVertically()) {
        offset.y = follow(drag_->startOffset.y, point.y - drag_->startPoint.y, minimum.y, maximum.y);
    }
    applyOffset(offset);
}

void UIScrollView::endDrag() {
    drag_.reset();
    CGPoint resting = clampedOffset(contentOffset());
    if (resting != contentOffset()) {
        // The spring back is animated without a delegate report, since no program asked for it.
        animateOffset(resting, false);
    }
}

} // namespace vantrel::uikit
