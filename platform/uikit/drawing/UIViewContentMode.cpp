/*
 * Places content of a given size in bounds under a content mode. It first settles the content's
 * size: the bounds themselves for the fill and redraw modes, a uniform scale for the aspect modes,
 * and the unchanged size otherwise. It then centres that size and, for the edge and corner modes,
 * pins x and y separately.
 */
#include "platform/uikit/drawing/UIViewContentMode.h"

#include <algorithm>

namespace vantrel::uikit {

CGRect contentRectForMode(UIViewContentMode mode, CGSize content, CGRect bounds) {
    // Zero or negative content would divide by zero in the aspect scale, so it fills the bounds
    // instead.
    if (content.width <= 0 || content.height <= 0) {
        return bounds;
    }
    CGSize size = content;
    switch (mode) {
    case UIViewContentMode::ScaleToFill:
    case UIViewContentMode::Redraw:
        return bounds;
    case UIViewContentMode::ScaleAspectFit:
    case UIViewContentMode::ScaleAspectFill: {
        CGFloat sx = bounds.width() / content.width;
        CGFloat sy = bounds.height() / content.height;
        // For content 100x50 in 200x200 bounds, sx is 2 and sy is 4. Fit takes 2 and gives
        // 200x100, with y at minY+50. Fill takes 4 and gives 400x200, with x at minX-100.
        CGFloat scale = mode == UIViewContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
        size = {content.width * scale, content.height * scale};
        break;
    }
    default:
        break;
    }

    // Unscaled modes pin the content to an edge or corner, the rest centre it.
    CGFloat x = bounds.minX() + (bounds.width() - size.width) / 2;
    CGFloat y = bounds.minY() + (bounds.height() - size.height) / 2;
    // Corner modes appear in both switches: TopLeft sets x here and y below, while Top keeps the
    // centred x.
    switch (mode) {
    case UIViewContentMode::Left:
    case UIViewContentMode::TopLeft:
    case UIViewContentMode::BottomLeft:
        x = bounds.minX();
        break;
    case UIViewContentMode::Right:
    case UIViewContentMode::TopRight:
    case UIViewContentMode::BottomRight:
        x = bounds.maxX() - size.width;
        break;
    default:
        break;
    }
    switch (mode) {
    case UIViewContentMode::Top:
    case UIViewContentMode::TopLeft:
    case UIViewContentMode::TopRight:
        y = bounds.minY();
        break;
    case UIViewContentMode::Bottom:
    case UIViewContentMode::BottomLeft:
    case UIViewContentMode::BottomRight:
        y = bounds.maxY() - size.height;
        break;
    default:
        break;
    }
    return {x, y, size.width, size.height};
}

} // namespace vantrel::uikit
