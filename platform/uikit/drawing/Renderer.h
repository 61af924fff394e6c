#pragma once

#include "platform/uikit/CGGeometry.h"
#include "platform/uikit/drawing/Snapshot.h"

#include <cairo.h>

#include <cstddef>
#include <optional>
#include <span>

namespace vantrel::uikit {

class UIView;

// Draws view trees with Cairo: the one drawing routine of every view, used
// for snapshots here and for the on-screen window alike. A view is painted as
// its background (with the layer's corner radius), its own content (drawRect),
// its subviews in order (a later one above), then its layer's border; alpha is
// applied to the whole group, hidden views and their subviews are skipped,
// and clipsToBounds clips content and subviews to the rounded bounds.
// Frames are snapped to whole pixels (see snapToPixels). Frames, alphas and
// background colours are drawn as presented: while an
// animation moves them, as they are at that moment. Drawing a window whole
// clears its need for display. Main thread.
class Renderer {
public:
    // Draws the view at its frame within the context's user space, which is
    // the superview's coordinate space in points.
    static void drawView(cairo_t* context, UIView& view);

    // One layer of the drawing of a tree in which some views show content
    // that something else draws (a native widget stacked between layers).
    // Those views are given in drawing order; layer 0 is what is drawn below
    // the first one's content, layer i what is drawn above the i-th one's
    // content and below the next one's. The layers painted in order make the
    // whole drawing.
    static void drawLayer(cairo_t* context, UIView& view, std::span<UIView* const> contentViews, std::size_t layer);

    // Makes the pictures kept of the views of the tree that animations move
    // now, as the next frame at the scale (pixels per point) will show them,
    // and draws nothing: called as an animation starts, so that its frames
    // lay the moving views down instead of drawing them first. The tree is
    // the window, laid out; views that hold a content something else shows
    // are drawn by their frames (see drawLayer).
    static void keepMovingViews(UIView& window, CGFloat scale, std::span<UIView* const> contentViews = {});
    // Asks each view that shows in the laid-out tree to prepare to draw at
    // the scale (UIView::prepareToDraw).
    static void prepareToDraw(const UIView& root, CGFloat scale);

    // The view's bounds drawn at the scale (pixels per point), after a layout
    // pass; the view's own top left is at the picture's top left.
    static Snapshot snapshotView(UIView& view, CGFloat scale);
    // At the current device profile's scale.
    static Snapshot snapshotView(UIView& view);
    // The key window at the current device profile's scale; raises an Error
    // when there is no key window.
    static Snapshot snapshotKeyWindow();

    // A rectangle with rounded corners as the current path, as layers and
    // views that draw their own borders outline it; the radius is limited to
    // half the shorter side, and none gives a plain rectangle.
    static void roundedRectPath(cairo_t* context, CGRect rect, CGFloat radius);

    // The rectangle with its edges moved to the nearest pixel boundaries of
    // the context's surface. Each view is drawn so: two views that meet at a
    // fraction of a pixel meet at one boundary, with no seam between them.
    static CGRect snapToPixels(cairo_t* context, CGRect rect);

private:
    struct Pass;
    struct Cover;
    struct Change;
    static void draw(cairo_t* context, UIView& view, Pass& pass);
    // The view's background, content, subviews and border, with its top left
    // at the origin; pictures at the opacity.
    static void drawInside(cairo_t* context, UIView& view, CGSize size, CGFloat opacity, const Change& change,
                           Pass& pass);
    static void clipToBounds(cairo_t* context, const UIView& view, CGSize size);
    static void drawBackground(cairo_t* context, const UIView& view, CGSize size);
    static void drawContent(cairo_t* context, UIView& view, CGSize size, CGFloat opacity);
    static void drawSubviews(cairo_t* context, UIView& view, std::size_t from, std::size_t end, Pass& pass);
    static void drawBorder(cairo_t* context, const UIView& view, CGSize size);
    // The subview from which on the view's area shows what is drawn.
    static Cover coverOf(cairo_t* context, const UIView& view, CGRect bounds);
    // Whether the view, drawn as shown now, fills the area (in device pixels
    // snapped as snapToPixels does) with an opaque colour.
    static bool hidesOpaquely(cairo_t* context, const UIView& view, CGRect area);
    // Lays the view down from the picture kept of it when it can, making the
    // picture when the view is drawn as it was last frame; returns whether it did.
    static bool layWhole(cairo_t* context, UIView& view, CGSize size, CGFloat alpha, const Change& change,
                         Pass& pass);
    // Makes the picture of the view when an animation moves it, else looks
    // for moving views among its subviews.
    static void keepWhenMoving(cairo_t* context, UIView& view, CGSize size, const Change& change, Pass& pass);
    // Lays down the picture of what lies beneath the view's first changed
    // subview; returns the subview to go on from, or none when it did not.
    static std::optional<std::size_t> layBeneath(cairo_t* context, UIView& view, CGSize size, const Change& change,
                                                 Pass& pass);
    // Makes the picture of what lies beneath the view's first `same` subviews' end.
    static void keepBeneath(UIView& view, CGSize size, const Change& change, std::size_t same, const Pass& pass);
};

} // namespace vantrel::uikit
