#pragma once

#include "platform/uikit/input/UIGestureRecognizer.h"

namespace vantrel::uikit {

// A single tap: a touch that ends no further than kAllowableMovement from
// where it began.
class UITapGestureRecognizer : public UIGestureRecognizer {
public:
    static constexpr CGFloat kAllowableMovement = 10;

    using UIGestureRecognizer::UIGestureRecognizer;

protected:
    void touchBegan(CGPoint point) override;
    void touchMoved(CGPoint point) override;
    void touchEnded(CGPoint point) override;

private:
    bool withinReach(CGPoint point) const;

    CGPoint start_;
};

} // namespace vantrel::uikit
