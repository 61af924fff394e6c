#pragma once

#include "platform/uikit/CGGeometry.h"

#include <gtk/gtk.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace vantrel::uikit {
class UIView;
class UIWindow;
}

namespace vantrel::display {

// The native widgets shown in one window, stacked between the layers of the
// view tree's drawing. The overlay's main child draws layer 0 and takes the
// window's own input; above it each widget has a slot: a clipping window that
// holds the widget at its owner's frame, and a layer that draws what comes
// after the owner's content. Each slot takes input exactly where the view
// tree's hit test lands on the owner (an input shape, UIView::touchAreaOf),
// so a view over the page keeps its touches and the page gets the rest.
// Main thread.
class NativeWidgetLayers {
public:
    NativeWidgetLayers(GtkOverlay* overlay, uikit::UIWindow& window);
    ~NativeWidgetLayers();
    NativeWidgetLayers(const NativeWidgetLayers&) = delete;
    NativeWidgetLayers& operator=(const NativeWidgetLayers&) = delete;

    // Brings every slot in line with the tree as drawn now: which widgets
    // show, where, clipped and stacked how, and where they take input. Run
    // before each frame is painted.
    void place();

    // The owners whose widgets show, in drawing order (see Renderer::drawLayer).
    std::span<uikit::UIView* const> contentViews() const { return shownOwners_; }
    // Moves on with each placement: the tree may have changed, and every
    // layer is drawn anew when next painted.
    std::uint64_t version() const { return version_; }

private:
    struct Slot;

    Slot& slotFor(GtkWidget* widget);
    void removeSlot(std::size_t index);
    void restack();
    static gboolean drawLayer(GtkWidget* area, cairo_t* context, gpointer slot);

    GtkOverlay* overlay_;
    uikit::UIWindow& window_;
    std::vector<std::unique_ptr<Slot>> slots_;
    std::vector<uikit::UIView*> shownOwners_;
    std::uint64_t version_ = 0;
};

} // namespace vantrel::display
