/*
 * Keeps horizontal constraints between horizontal anchors. The typed overload only accepts another
 * X anchor before passing it to the base's constraintEqualTo, and only UIView and UILayoutGuide
 * can construct one.
 */
#pragma once

#include "platform/uikit/NSLayoutAnchor.h"

namespace vantrel::uikit {

// A horizontal position: leading, trailing or centre X.
class NSLayoutXAxisAnchor : public NSLayoutAnchor {
public:
    std::shared_ptr<NSLayoutConstraint> constraintEqualToAnchor(const NSLayoutXAxisAnchor& anchor,
                                                                CGFloat constant = 0) const {
        return constraintEqualTo(&anchor, constant);
    }

private:
    friend class UIView;
    friend class UILayoutGuide;
    using NSLayoutAnchor::NSLayoutAnchor;
};

} // namespace vantrel::uikit
