/*
 * Records where the touch began and recognises a swipe during a move as soon as it qualifies. At
 * the end it either recognises the swipe or fails.
 */
#include "platform/uikit/input/UISwipeGestureRecognizer.h"

#include <cmath>

namespace vantrel::uikit {

void UISwipeGestureRecognizer::touchBegan(CGPoint point) {
    start_ = point;
}

// A move that falls short of a swipe leaves the recogniser Possible.
void UISwipeGestureRecognizer::touchMoved(CGPoint point) {
    if (swipedTo(point)) {
        setState(UIGestureRecognizerState::Recognized);
    }
}

void UISwipeGestureRecognizer::touchEnded(CGPoint point) {
    setState(swipedTo(point) ? UIGestureRecognizerState::Recognized : UIGestureRecognizerState::Failed);
}

bool UISwipeGestureRecognizer::swipedTo(CGPoint point) const {
    CGFloat dx = point.x - start_.x;
    CGFloat dy = point.y - start_.y;
    struct Way {
        UISwipeGestureRecognizerDirection direction;
        CGFloat along;
        CGFloat across;
    };
    // Each way measures the progress along its direction and the drift across it. For example,
    // going from (0,0) to (60,20), Right has along 60 ≥ 50 and 2·20 = 40 ≤ 60, so it counts. Going
    // to (60,40) fails, because 80 > 60.
    for (const Way& way : {Way{UISwipeGestureRecognizerDirection::Right, dx, dy},
                           Way{UISwipeGestureRecognizerDirection::Left, -dx, dy},
                           Way{UISwipeGestureRecognizerDirection::Up, -dy, dx},
                           Way{UISwipeGestureRecognizerDirection::Down, dy, dx}}) {
        bool taken = (direction_ & static_cast<int>(way.direction)) != 0;
        if (taken && way.along >= kMinimumDistance && std::abs(way.across) * 2 <= way.along) {
            return true;
        }
    }
    return false;
}

} // namespace vantrel::uikit
