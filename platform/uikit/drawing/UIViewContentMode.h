#pragma once

#include "platform/uikit/CGGeometry.h"

namespace vantrel::uikit {

// How a view places content of its own size (an image) in its bounds.
enum class UIViewContentMode : int {
    ScaleToFill = 0,
    ScaleAspectFit = 1,
    ScaleAspectFill = 2,
    Redraw = 3,
    Center = 4,
    Top = 5,
    Bottom = 6,
    Left = 7,
    Right = 8,
    TopLeft = 9,
    TopRight = 10,
    BottomLeft = 11,
    BottomRight = 12,
};

// The rectangle, in the bounds' coordinates, that content of the given size
// takes under the mode. Aspect-fill may exceed the bounds; the unscaled modes
// may too when the content is larger. Empty content fills the bounds.
CGRect contentRectForMode(UIViewContentMode mode, CGSize content, CGRect bounds);

} // namespace vantrel::uikit
