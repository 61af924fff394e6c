/*
 * Delivers one touch to the view it began on and to the recognisers the constructor collects. Each
 * step goes first through toRecognizers to the recognisers still Possible, then settle looks for a
 * winner, and the view hears the step only when none has won. Once a recogniser wins, taken_ stops
 * all further delivery. ended or cancelled then resets every collected recogniser so it starts the
 * next touch at Possible.
 */
#include "platform/uikit/input/TouchSequence.h"

#include "platform/uikit/UIView.h"
#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/input/UIGestureRecognizer.h"
#include "platform/uikit/input/UITapGestureRecognizer.h"

namespace vantrel::uikit {

TouchSequence::TouchSequence(UIView& window, CGPoint point) {
    UIView* hit = window.hitTest(point);
    // Nothing hit leaves view_ null, so every later step does nothing and ended returns false.
    if (!hit) {
        return;
    }
    // The shared_ptr keeps the view alive for the whole touch.
    view_ = hit->shared_from_this();
    // A control keeps a tap for itself: tap recognisers above it stand aside.
    bool inControl = false;
    for (UIView* view = hit; view; view = view->superview()) {
        for (const auto& recognizer : view->gestureRecognizers()) {
            bool tapAboveControl = inControl && dynamic_cast<UITapGestureRecognizer*>(recognizer.get());
            if (recognizer->isEnabled() && !tapAboveControl) {
                recognizer->reset();
                recognizers_.push_back(recognizer);
            }
        }
        // This is set only after the view's own recognisers are collected, so a control's own tap
        // recogniser still hears the touch and only its ancestors' are skipped.
        inControl = inControl || dynamic_cast<UIControl*>(view);
    }
    toRecognizers(point, [](UIGestureRecognizer& recognizer, CGPoint at) { recognizer.touchBegan(at); });
    if (!settle()) {
        view_->touchesBegan(inView(point));
    }
}

void TouchSequence::moved(CGPoint point) {
    if (!view_ || taken_) {
        return;
    }
    toRecognizers(point, [](UIGestureRecognizer& recognizer, CGPoint at) { recognizer.touchMoved(at); });
    if (!settle()) {
        view_->touchesMoved(inView(point));
    }
}

bool TouchSequence::ended(CGPoint point) {
    if (view_ && !taken_) {
        toRecognizers(point, [](UIGestureRecognizer& recognizer, CGPoint at) { recognizer.touchEnded(at); });
        if (!settle()) {
            performed_ = view_->touchesEnded(inView(point));
        }
    }
    // Every collected recogniser goes back to Possible, including the winner and those that
    // failed.
    for (auto& recognizer : recognizers_) {
        recognizer->reset();
    }
    return performed_;
}

void TouchSequence::cancelled() {
    if (view_ && !taken_) {
        view_->touchesCancelled();
    }
    for (auto& recognizer : recognizers_) {
        recognizer->reset();
    }
}

template <class Step>
void TouchSequence::toRecognizers(CGPoint point, Step step) {
    for (auto& recognizer : recognizers_) {
        // One may have been disabled by what an earlier step ran.
        if (recognizer->isEnabled() && recognizer->state() == UIGestureRecognizerState::Possible) {
            recognizer->location_ = point;
            step(*recognizer, point);
        }
    }
}

// Recognisers are checked in collection order, so when several recognise on one step the deepest
// view's wins.
bool TouchSequence::settle() {
    for (auto& winner : recognizers_) {
        if (!winner->isEnabled() || winner->state() != UIGestureRecognizerState::Recognized) {
            continue;
        }
        taken_ = true;
        performed_ = true;
        for (auto& other : recognizers_) {
            if (other != winner) {
                other->setState(UIGestureRecognizerState::Failed);
            }
        }
        // The view's touch is cancelled before the winner's actions run.
        view_->touchesCancelled();
        winner->performActions();
        return true;
    }
    return false;
}

CGPoint TouchSequence::inView(CGPoint point) const {
    return view_->convertPointFromView(point, nullptr);
}

} // namespace vantrel::uikit
