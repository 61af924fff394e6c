#pragma once

namespace vantrel::uikit {

// Points, not pixels: one point is `scale` pixels on the screen.
using CGFloat = double;

struct CGPoint {
    CGFloat x = 0;
    CGFloat y = 0;

    friend bool operator==(const CGPoint&, const CGPoint&) = default;
};

struct CGSize {
    CGFloat width = 0;
    CGFloat height = 0;

    friend bool operator==(const CGSize&, const CGSize&) = default;
};

// A rectangle with its origin at the top left; y grows downwards. Widths and
// heights are taken as given (a negative size is not normalised), which is
// what frames set by layout code expect.
struct CGRect {
    CGPoint origin;
    CGSize size;

    constexpr CGRect() = default;
    constexpr CGRect(CGPoint origin, CGSize size) : origin(origin), size(size) {}
    constexpr CGRect(CGFloat x, CGFloat y, CGFloat width, CGFloat height)
        : origin{x, y}, size{width, height} {}

    constexpr CGFloat minX() const { return origin.x; }
    constexpr CGFloat minY() const { return origin.y; }
    constexpr CGFloat maxX() const { return origin.x + size.width; }
    constexpr CGFloat maxY() const { return origin.y + size.height; }
    constexpr CGFloat midX() const { return origin.x + size.width / 2; }
    constexpr CGFloat midY() const { return origin.y + size.height / 2; }
    constexpr CGFloat width() const { return size.width; }
    constexpr CGFloat height() const { return size.height; }
    constexpr CGPoint center() const { return {midX(), midY()}; }

    // Half-open: the left and top edges are inside, the right and bottom are
    // not, so two rectangles that touch never both contain a point.
    constexpr bool contains(CGPoint point) const {
        return point.x >= minX() && point.x < maxX() && point.y >= minY() && point.y < maxY();
    }
    constexpr CGRect offsetBy(CGFloat dx, CGFloat dy) const {
        return {origin.x + dx, origin.y + dy, size.width, size.height};
    }
    constexpr bool isEmpty() const { return size.width <= 0 || size.height <= 0; }
    // The part both cover; empty (zero-sized, at the nearer corner) when they do not meet.
    constexpr CGRect intersection(const CGRect& other) const {
        CGFloat left = minX() > other.minX() ? minX() : other.minX();
        CGFloat top = minY() > other.minY() ? minY() : other.minY();
        CGFloat right = maxX() < other.maxX() ? maxX() : other.maxX();
        CGFloat bottom = maxY() < other.maxY() ? maxY() : other.maxY();
        return {left, top, right > left ? right - left : 0, bottom > top ? bottom - top : 0};
    }

    friend bool operator==(const CGRect&, const CGRect&) = default;
};

} // namespace vantrel::uikit
