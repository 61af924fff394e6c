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
};

} // namespace vantrel::uikit
