/*
 * Keeps vertical constraints between vertical anchors. The typed overload only accepts another Y
 * anchor before passing it to the base's constraintEqualTo, and only UIView and UILayoutGuide can
 * construct one.
 */
#pragma once

#include "platform/uikit/NSLayoutAnchor.h"

namespace vantrel::uikit {

// A vertical position: top, bottom or centre Y.
class NSLayoutYAxisAnchor : public NSLayoutAnchor {
public:
    std::shared_ptr<NSLayoutConstraint> constraintEqualToAnchor(const NSLayoutYAxisAnchor& anchor,
                                                                CGFloat constant = 0) const {
        return constraintEqualTo(&anchor, constant);
    }

private:
    friend class UIView;
    friend class UILayoutGuide;
    using NSLayoutAnchor::NSLayoutAnchor;
};

} // namespace vantrel::uikit
