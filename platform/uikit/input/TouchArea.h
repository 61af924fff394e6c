#pragma once

#include "platform/uikit/CGGeometry.h"

#include <vector>

namespace vantrel::uikit {

// A part of a view's plane made of rectangles that never overlap, as hit
// testing hands it from view to view: what is still open to a touch, or what
// a view has taken. The rectangles stay in the coordinates the area was made
// in; moving the area to a subview's coordinates only shifts where it is read
// from, so a walk down a tall tree copies no rectangle for it.
class TouchArea {
public:
    // Nothing.
    TouchArea() = default;
    // The whole plane.
    static TouchArea everywhere();

    bool isEmpty() const { return rects_.empty(); }
    // The part inside the rectangle, given in the area's current coordinates.
    TouchArea within(const CGRect& rect) const;
    // The same area read from coordinates whose origin lies at (dx, dy) in
    // the current ones.
    TouchArea moved(CGFloat dx, CGFloat dy) const;
    // This area less another one read in the same coordinates.
    TouchArea minus(const TouchArea& other) const;
    // This area and another one that it does not overlap.
    TouchArea plus(const TouchArea& other) const;
    // The rectangles, in the coordinates the area was first made in.
    const std::vector<CGRect>& rects() const { return rects_; }

private:
    std::vector<CGRect> rects_;
    // Where the first coordinates' origin lies in the current ones.
    CGPoint offset_;
};

} // namespace vantrel::uikit
