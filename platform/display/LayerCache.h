#pragma once

#include <gtk/gtk.h>

#include <cstdint>
#include <functional>

namespace vantrel::display {

// What one drawing layer of a window last drew. GTK paints the whole window
// each time a native widget in it repaints (a page's animation); the view
// tree is drawn again only when it changed since, and otherwise what it drew
// is laid down again. Main thread.
class LayerCache {
public:
    LayerCache() = default;
    ~LayerCache();
    LayerCache(const LayerCache&) = delete;
    LayerCache& operator=(const LayerCache&) = delete;

    // Paints the layer into the widget's context: drawn anew by `draw` (in
    // points, on a clear surface the widget's size at its scale) when the
    // version or the widget's size changed, else as last drawn. Returns
    // whether it was drawn anew.
    bool paint(cairo_t* context, GtkWidget* widget, std::uint64_t version, const std::function<void(cairo_t*)>& draw);

private:
    cairo_surface_t* surface_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int scale_ = 0;
    std::uint64_t version_ = 0;
};

} // namespace vantrel::display
