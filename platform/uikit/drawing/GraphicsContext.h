#pragma once

#include "platform/uikit/CGGeometry.h"

// The drawing library's context, named only: views never reach it.
typedef struct _cairo cairo_t;

namespace vantrel::uikit {

class Snapshot;
class TextLayout;
class UIColor;
class UIImage;

// What a view draws its content with (UIView::drawRect), in the view's own
// coordinates: fills, lines, pictures and text. The renderer makes one for
// each view, already kept to what the view may draw on; a clip set here lasts
// until the matching restoreGState. Views know nothing of the drawing library
// beneath: only the drawing part of the toolkit does.
class GraphicsContext {
public:
    // Pictures are drawn at the opacity (0...1).
    explicit GraphicsContext(cairo_t* cairo, CGFloat opacity = 1) : cairo_(cairo), opacity_(opacity) {}
    GraphicsContext(const GraphicsContext&) = delete;
    GraphicsContext& operator=(const GraphicsContext&) = delete;

    void saveGState();
    void restoreGState();
    void clipToRect(CGRect rect);
    void translateBy(CGFloat dx, CGFloat dy);

    void fillRect(CGRect rect, const UIColor& color);
    // A line of the width along the rectangle's edges, centred on them.
    void strokeRect(CGRect rect, CGFloat width, const UIColor& color);
    // A line of the width along a rectangle with rounded corners (see
    // Renderer::roundedRectPath).
    void strokeRoundedRect(CGRect rect, CGFloat radius, CGFloat width, const UIColor& color);
    // The colour at the opacity (0...1) on top of its own.
    void strokeLine(CGPoint from, CGPoint to, CGFloat width, const UIColor& color, CGFloat opacity = 1,
                    bool roundCaps = false);
    // The picture stretched over the rectangle (a template picture in the tint).
    void drawImage(const UIImage& image, CGRect rect, const UIColor& tint);
    // The laid-out text with the top left of its box at the origin.
    void drawText(const TextLayout& text, CGPoint origin, const UIColor& color);
    void drawSnapshot(const Snapshot& picture, CGRect rect);

private:
    cairo_t* cairo_;
    CGFloat opacity_;
};

} // namespace vantrel::uikit
