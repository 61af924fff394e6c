#pragma once

namespace vantrel::uikit {

// Which parts of a view's frame stretch when its superview's size changes; a
// bit set. What the superview gains or loses along an axis is shared among
// that axis's flexible parts in proportion to their sizes (evenly while all
// of them are zero); the fixed parts keep their lengths.
enum class UIViewAutoresizing : unsigned {
    None = 0,
    FlexibleLeftMargin = 1 << 0,
    FlexibleWidth = 1 << 1,
    FlexibleRightMargin = 1 << 2,
    FlexibleTopMargin = 1 << 3,
    FlexibleHeight = 1 << 4,
    FlexibleBottomMargin = 1 << 5,
};

constexpr UIViewAutoresizing operator|(UIViewAutoresizing lhs, UIViewAutoresizing rhs) {
    return static_cast<UIViewAutoresizing>(static_cast<unsigned>(lhs) | static_cast<unsigned>(rhs));
}

constexpr bool operator&(UIViewAutoresizing mask, UIViewAutoresizing part) {
    return (static_cast<unsigned>(mask) & static_cast<unsigned>(part)) != 0;
}

} // namespace vantrel::uikit
