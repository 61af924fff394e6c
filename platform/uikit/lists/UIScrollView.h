#pragma once

#include "platform/foundation/Timer.h"
#include "platform/uikit/UIEdgeInsets.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/lists/UIScrollViewDelegate.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

namespace vantrel::uikit {

// A view that shows a window onto larger content: the content offset is the
// origin of its bounds, so its subviews are drawn and hit shifted by it. It
// clips what lies outside its bounds. Made with std::make_shared. Main thread.
class UIScrollView : public UIView {
public:
    // An animated scroll takes this long (seconds).
    static constexpr double kScrollAnimationDuration = 0.3;

    UIScrollView();
    explicit UIScrollView(CGRect frame);
    ~UIScrollView() override;

    // Not owned: the view forgets a delegate that has gone.
    std::shared_ptr<UIScrollViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<UIScrollViewDelegate> delegate) { delegate_ = std::move(delegate); }

    CGSize contentSize() const { return contentSize_; }
    void setContentSize(CGSize size);
    // Room around the content that scrolling can reach; the offset may go
    // down to (-left, -top).
    UIEdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(UIEdgeInsets inset);

    // Where the content is now: during an animated scroll it moves frame by
    // frame from where it was to where it was asked to go.
    CGPoint contentOffset() const { return bounds().origin; }
    // Without animation the offset is set at once and a running scroll
    // animation stops unreported. With it, the content moves there over
    // kScrollAnimationDuration and then the delegate is told
    // scrollViewDidEndScrollingAnimation, also when there was no distance to
    // go, so that whoever waits for the end of a scroll is never left
    // waiting. A newer scroll replaces a running one, whose end is then not
    // reported. The offset is taken as given, not kept within the content.
    void setContentOffset(CGPoint offset, bool animated = false);
    bool isScrollAnimating() const { return animation_.has_value(); }

    // The offsets the content can rest at: from (-left, -top) to where the
    // content's far edge plus its inset meets the far edge of the bounds.
    CGPoint minimumContentOffset() const;
    CGPoint maximumContentOffset() const;
    // The nearest of them to the offset.
    CGPoint clampedOffset(CGPoint offset) const;

    // --- Touches. A touch that moves more than kDragThreshold from where it
    // went down drags the content along each axis the view can scroll: one
    // whose content is larger than the bounds, or the vertical one when
    // alwaysBounceVertical is set. Past the ends the content follows at half
    // the pace when the view bounces and stops otherwise; when the finger
    // lifts, content pulled past an end springs back. A touch going down
    // stops a running scroll animation unreported. A touch that lifts without
    // having dragged is a tap on the content (see contentTapped).
    static constexpr CGFloat kDragThreshold = 10;
    bool isScrollEnabled() const { return scrollEnabled_; }
    // Off, touches never drag; programmatic scrolling works either way.
    void setScrollEnabled(bool enabled);
    bool bounces() const { return bounces_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool always) { alwaysBounceVertical_ = always; }
    bool isDragging() const { return drag_.has_value(); }

    // The indicators are drawn by no one yet; the flags are kept for those
    // who set and read them.
    bool showsHorizontalScrollIndicator() const { return showsHorizontalScrollIndicator_; }
    void setShowsHorizontalScrollIndicator(bool shows) { showsHorizontalScrollIndicator_ = shows; }
    bool showsVerticalScrollIndicator() const { return showsVerticalScrollIndicator_; }
    void setShowsVerticalScrollIndicator(bool shows) { showsVerticalScrollIndicator_ = shows; }

    // A view resized since its last layout keeps its offset within the
    // range the new size allows (not while a finger or an animation moves
    // it). Lists call it once their content size is set for the new bounds.
    void layoutSubviews() override;

    void touchesBegan(CGPoint point) override;
    void touchesMoved(CGPoint point) override;
    bool touchesEnded(CGPoint point) override;
    void touchesCancelled() override;
    // Moves the content within its range, without bouncing, along the axes
    // the view scrolls; false when it could not move at all that way.
    bool scrollBy(CGPoint delta) override;

protected:
    // A touch on the content, at points in the view's own coordinates (the
    // content's): it went down, then either lifted without dragging (a tap,
    // which returns whether it performed something; otherwise it goes on to
    // the superviews as any touch does) or was lost to a drag or cancelled.
    virtual void contentTouchBegan(CGPoint /*point*/) {}
    virtual void contentTouchCancelled() {}
    virtual bool contentTapped(CGPoint /*point*/) { return false; }

private:
    struct Animation {
        std::uint64_t generation;
        CGPoint from;
        CGPoint to;
        std::chrono::steady_clock::time_point start;
        bool reportsEnd;
    };
    // Points of a touch are kept in window coordinates, which do not move
    // with the content.
    struct Touch {
        CGPoint start;
    };
    struct Drag {
        CGPoint startPoint;
        CGPoint startOffset;
    };

    // Moves the bounds origin and asks for the layout the new offset needs.
    void applyOffset(CGPoint offset);
    void animateOffset(CGPoint offset, bool reportsEnd);
    void stopAnimation();
    void stepAnimation();
    void finishAnimation(std::uint64_t generation);
    bool scrollsHorizontally() const;
    bool scrollsVertically() const;
    void dragTo(CGPoint point);
    void endDrag();

    std::weak_ptr<UIScrollViewDelegate> delegate_;
    CGSize contentSize_;
    UIEdgeInsets contentInset_;
    bool scrollEnabled_ = true;
    bool bounces_ = true;
    bool alwaysBounceVertical_ = false;
    bool showsHorizontalScrollIndicator_ = true;
    bool showsVerticalScrollIndicator_ = true;

    std::optional<Animation> animation_;
    std::uint64_t animationGeneration_ = 0;
    foundation::Timer frameTimer_;
    CGSize laidOutSize_;
    std::optional<Touch> touch_;
    std::optional<Drag> drag_;
};

} // namespace vantrel::uikit
