#pragma once

#include "platform/uikit/CGGeometry.h"

namespace vantrel::uikit {

// Margins in points. Negative values are allowed and grow the rectangle.
struct UIEdgeInsets {
    CGFloat top = 0;
    CGFloat left = 0;
    CGFloat bottom = 0;
    CGFloat right = 0;

    friend bool operator==(const UIEdgeInsets&, const UIEdgeInsets&) = default;
    // The same margins taken the other way: what grows a rectangle back.
    friend constexpr UIEdgeInsets operator-(const UIEdgeInsets& insets) {
        return {-insets.top, -insets.left, -insets.bottom, -insets.right};
    }
};

// The rectangle less the insets on each side.
constexpr CGRect UIEdgeInsetsInsetRect(CGRect rect, const UIEdgeInsets& insets) {
    return {rect.minX() + insets.left, rect.minY() + insets.top, rect.width() - insets.left - insets.right,
            rect.height() - insets.top - insets.bottom};
}

} // namespace vantrel::uikit
