#pragma once

namespace vantrel::uikit {

enum class NSTextAlignment : int {
    Left = 0,
    Center = 1,
    Right = 2,
};

// Wrapping modes break lines at the width; clipping keeps each paragraph on
// one line and cuts it at the edge; truncating modes wrap too but end the
// last line that fits with an ellipsis.
enum class NSLineBreakMode : int {
    ByWordWrapping = 0,
    ByCharWrapping = 1,
    ByClipping = 2,
    ByTruncatingHead = 3,
    ByTruncatingTail = 4,
    ByTruncatingMiddle = 5,
};

} // namespace vantrel::uikit
