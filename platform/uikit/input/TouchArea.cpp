/*
 * Keeps a touch area as a list of rectangles plus an offset, where a caller's coordinate is a
 * stored one plus the offset. Moving changes only the offset, so combining two areas first
 * translates the other's rectangles by the difference of the two offsets. Clipping, cutting and
 * adding all return new areas. Adding never merges, so rectangles may overlap.
 */
#include "platform/uikit/input/TouchArea.h"

#include <algorithm>

namespace vantrel::uikit {
namespace {

// Far beyond any window, yet exact in a double and small enough to round.
constexpr CGFloat kFar = 1e7;

// What is left of a once b is cut out: at most four bands, above, below,
// and to either side of b.
void subtract(const CGRect& a, const CGRect& b, std::vector<CGRect>& out) {
    CGRect cut = a.intersection(b);
    if (cut.isEmpty()) {
        out.push_back(a);
        return;
    }
    // The bands above and below span a's full width, while the side bands are only as tall as the
    // cut, so no two pieces overlap. For a=(0,0,10,10) and b=(3,3,2,2), this gives (0,0,10,3),
    // (0,5,10,5), (0,3,3,2) and (5,3,5,2).
    const CGRect pieces[] = {
        {a.minX(), a.minY(), a.width(), cut.minY() - a.minY()},
        {a.minX(), cut.maxY(), a.width(), a.maxY() - cut.maxY()},
        {a.minX(), cut.minY(), cut.minX() - a.minX(), cut.height()},
        {cut.maxX(), cut.minY(), a.maxX() - cut.maxX(), cut.height()},
    };
    for (const CGRect& piece : pieces) {
        if (!piece.isEmpty()) {
            out.push_back(piece);
        }
    }
}

} // namespace

TouchArea TouchArea::everywhere() {
    TouchArea area;
    // Covers -1e7 to 1e7 on both axes, with the offset left at its default.
    area.rects_.push_back({-kFar, -kFar, 2 * kFar, 2 * kFar});
    return area;
}

TouchArea TouchArea::within(const CGRect& rect) const {
    TouchArea inside;
    inside.offset_ = offset_;
    CGRect first = rect.offsetBy(-offset_.x, -offset_.y);
    for (const CGRect& own : rects_) {
        if (CGRect part = own.intersection(first); !part.isEmpty()) {
            inside.rects_.push_back(part);
        }
    }
    return inside;
}

TouchArea TouchArea::moved(CGFloat dx, CGFloat dy) const {
    TouchArea area = *this;
    area.offset_ = {offset_.x - dx, offset_.y - dy};
    return area;
}

TouchArea TouchArea::minus(const TouchArea& other) const {
    TouchArea left;
    left.offset_ = offset_;
    left.rects_ = rects_;
    std::vector<CGRect> next;
    // Each cut applies to what the previous cuts left, so the rectangle count can grow up to
    // fourfold per cut.
    for (const CGRect& taken : other.rects_) {
        CGRect cut = taken.offsetBy(other.offset_.x - offset_.x, other.offset_.y - offset_.y);
        next.clear();
        for (const CGRect& own : left.rects_) {
            subtract(own, cut, next);
        }
        left.rects_.swap(next);
    }
    return left;
}

TouchArea TouchArea::plus(const TouchArea& other) const {
    TouchArea both = *this;
    for (const CGRect& rect : other.rects_) {
        both.rects_.push_back(rect.offsetBy(other.offset_.x - offset_.x, other.offset_.y - offset_.y));
    }
    return both;
}

} // namespace vantrel::uikit
