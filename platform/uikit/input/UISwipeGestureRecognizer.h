#pragma once

#include "platform/uikit/input/UIGestureRecognizer.h"

namespace vantrel::uikit {

// Flags: a recogniser may take several directions.
enum class UISwipeGestureRecognizerDirection : int {
    Right = 1,
    Left = 2,
    Up = 4,
    Down = 8,
};

// A swipe: a touch that travels at least kMinimumDistance in one of the
// recogniser's directions while straying sideways by at most half as far.
// It is recognised during the move, as soon as it has gone far enough.
class UISwipeGestureRecognizer : public UIGestureRecognizer {
public:
    static constexpr CGFloat kMinimumDistance = 50;

    using UIGestureRecognizer::UIGestureRecognizer;

    // Right until set.
    int direction() const { return direction_; }
    void setDirection(UISwipeGestureRecognizerDirection direction) { direction_ = static_cast<int>(direction); }
    // Several directions as flags or-ed together.
    void setDirection(int directions) { direction_ = directions; }

protected:
    void touchBegan(CGPoint point) override;
    void touchMoved(CGPoint point) override;
    void touchEnded(CGPoint point) override;

private:
    bool swipedTo(CGPoint point) const;

    int direction_ = static_cast<int>(UISwipeGestureRecognizerDirection::Right);
    CGPoint start_;
};

} // namespace vantrel::uikit
