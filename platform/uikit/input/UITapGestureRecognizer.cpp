/*
 * Remembers where the touch began and fails as soon as the touch strays too far; an end within
 * reach recognises the tap.
 */
#include "platform/uikit/input/UITapGestureRecognizer.h"

#include <cmath>

namespace vantrel::uikit {

void UITapGestureRecognizer::touchBegan(CGPoint point) {
    start_ = point;
}

void UITapGestureRecognizer::touchMoved(CGPoint point) {
    if (!withinReach(point)) {
        setState(UIGestureRecognizerState::Failed);
    }
}

void UITapGestureRecognizer::touchEnded(CGPoint point) {
    setState(withinReach(point) ? UIGestureRecognizerState::Recognized : UIGestureRecognizerState::Failed);
}

bool UITapGestureRecognizer::withinReach(CGPoint point) const {
    // This is the straight-line distance, so a point (6,8) away is exactly 10 and still counts.
    return std::hypot(point.x - start_.x, point.y - start_.y) <= kAllowableMovement;
}

} // namespace vantrel::uikit
