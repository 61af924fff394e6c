/*
 * Keeps one off-screen image of a drawing layer and paints it into the widget's context. The layer
 * is redrawn only when the version, the size or the scale changed. The surface itself is remade
 * only on a size or scale change.
 */
#include "platform/display/LayerCache.h"

namespace vantrel::display {

LayerCache::~LayerCache() {
    if (surface_) {
        cairo_surface_destroy(surface_);
    }
}

bool LayerCache::paint(cairo_t* context, GtkWidget* widget, std::uint64_t version,
                       const std::function<void(cairo_t*)>& draw) {
    int width = gtk_widget_get_allocated_width(widget);
    int height = gtk_widget_get_allocated_height(widget);
    int scale = gtk_widget_get_scale_factor(widget);
    bool fresh = !surface_ || version != version_ || width != width_ || height != height_ || scale != scale_;
    if (fresh) {
        // A version change alone reuses the surface. For example, version 4 to 5 at 300×200 and
        // scale 2 keeps the 600×400 pixel surface.
        if (!surface_ || width != width_ || height != height_ || scale != scale_) {
            if (surface_) {
                cairo_surface_destroy(surface_);
            }
            // Pixels at the widget's scale, drawn in points.
            surface_ = gdk_window_create_similar_image_surface(gtk_widget_get_window(widget), CAIRO_FORMAT_ARGB32,
                                                               width * scale, height * scale, scale);
            width_ = width;
            height_ = height;
            scale_ = scale;
        }
        cairo_t* layer = cairo_create(surface_);
        // Cleared first, since the surface still holds the last drawing and OVER would blend onto
        // it.
        cairo_set_operator(layer, CAIRO_OPERATOR_CLEAR);
        cairo_paint(layer);
        cairo_set_operator(layer, CAIRO_OPERATOR_OVER);
        draw(layer);
        cairo_destroy(layer);
        version_ = version;
    }
    cairo_set_source_surface(context, surface_, 0, 0);
    cairo_paint(context);
    // True only when draw ran this time.
    return fresh;
}

} // namespace vantrel::display
