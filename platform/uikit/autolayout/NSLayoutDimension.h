/*
 * Width and height anchors, which can also be tied to a plain constant; passing no other anchor
 * makes `this = constant`. Only UIView can create them.
 */
#pragma once

#include "platform/uikit/autolayout/NSLayoutAnchor.h"

namespace vantrel::uikit {

// A width or a height.
class NSLayoutDimension : public NSLayoutAnchor {
public:
    std::shared_ptr<NSLayoutConstraint> constraintEqualToConstant(CGFloat constant) const {
        return constraintEqualTo(nullptr, constant);
    }
    std::shared_ptr<NSLayoutConstraint> constraintEqualToAnchor(const NSLayoutDimension& anchor,
                                                                CGFloat constant = 0) const {
        return constraintEqualTo(&anchor, constant);
    }

private:
    friend class UIView;
    using NSLayoutAnchor::NSLayoutAnchor;
};

} // namespace vantrel::uikit
