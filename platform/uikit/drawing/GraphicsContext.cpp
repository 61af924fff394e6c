/*
 * Forwards each drawing call to the cairo context it was made with. Fills and strokes set the
 * source colour and build a path, and filling or stroking then uses up that path. The line width
 * and cap set here stay in the cairo state until a restoreGState, so saveGState and restoreGState
 * pairs scope them along with clips and translations. The opacity given at construction is applied
 * only to images.
 */
#include "platform/uikit/drawing/GraphicsContext.h"

#include "platform/uikit/drawing/Renderer.h"
#include "platform/uikit/drawing/Snapshot.h"
#include "platform/uikit/drawing/TextLayout.h"
#include "platform/uikit/drawing/UIColor.h"
#include "platform/uikit/drawing/UIImage.h"

#include <cairo.h>

namespace vantrel::uikit {

void GraphicsContext::saveGState() {
    cairo_save(cairo_);
}

void GraphicsContext::restoreGState() {
    cairo_restore(cairo_);
}

void GraphicsContext::translateBy(CGFloat dx, CGFloat dy) {
    cairo_translate(cairo_, dx, dy);
}

void GraphicsContext::clipToRect(CGRect rect) {
    cairo_rectangle(cairo_, rect.minX(), rect.minY(), rect.width(), rect.height());
    // cairo_clip intersects with the clip already set and clears the path, so clips only ever
    // narrow until restored.
    cairo_clip(cairo_);
}

void GraphicsContext::fillRect(CGRect rect, const UIColor& color) {
    color.setSource(cairo_);
    cairo_rectangle(cairo_, rect.minX(), rect.minY(), rect.width(), rect.height());
    cairo_fill(cairo_);
}

void GraphicsContext::strokeRect(CGRect rect, CGFloat width, const UIColor& color) {
    color.setSource(cairo_);
    cairo_rectangle(cairo_, rect.minX(), rect.minY(), rect.width(), rect.height());
    cairo_set_line_width(cairo_, width);
    cairo_stroke(cairo_);
}

void GraphicsContext::strokeRoundedRect(CGRect rect, CGFloat radius, CGFloat width, const UIColor& color) {
    // The path is built first, because setting the source colour does not clear it.
    Renderer::roundedRectPath(cairo_, rect, radius);
    color.setSource(cairo_);
    cairo_set_line_width(cairo_, width);
    cairo_stroke(cairo_);
}

void GraphicsContext::strokeLine(CGPoint from, CGPoint to, CGFloat width, const UIColor& color, CGFloat opacity,
                                 bool roundCaps) {
    color.setSource(cairo_, opacity);
    cairo_set_line_width(cairo_, width);
    // Butt caps end the line exactly at its points, while round caps reach half the width past
    // each end.
    cairo_set_line_cap(cairo_, roundCaps ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
    cairo_move_to(cairo_, from.x, from.y);
    cairo_line_to(cairo_, to.x, to.y);
    cairo_stroke(cairo_);
}

void GraphicsContext::drawImage(const UIImage& image, CGRect rect, const UIColor& tint) {
    image.drawInRect(cairo_, rect, tint, opacity_);
}

void GraphicsContext::drawText(const TextLayout& text, CGPoint origin, const UIColor& color) {
    text.draw(cairo_, origin, color);
}

void GraphicsContext::drawSnapshot(const Snapshot& picture, CGRect rect) {
    picture.draw(cairo_, rect);
}

} // namespace vantrel::uikit
