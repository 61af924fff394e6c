#pragma once

#include <gtk/gtk.h>

namespace vantrel::uikit {
class UIView;
}

namespace vantrel::display {

// Native widgets shown as the content of views: a view whose content is a GTK
// widget (a web page) attaches the widget to itself here, once, whether or
// not it is in a window yet. From then on every window the display shows
// keeps the widget over the owner: at the owner's frame as drawn (after each
// layout pass and animation frame) in window coordinates, clipped by the
// owner's clipping ancestors, hidden while the owner or an ancestor is hidden
// or fully transparent, or while the owner is in no shown window. Views drawn
// after the owner (its subviews, later siblings, presented screens) are drawn
// above the widget and take the touches where they are; everywhere else over
// the owner, pointer and scroll input reach the widget itself. Window
// screenshots include the widget's content. Main thread.
class NativeWidgetHost {
public:
    // The display holds a reference to the widget from here until detach, or
    // until the owner is destroyed; the caller keeps its own as it needs.
    // Attaching an attached widget again moves it to the new owner.
    static void attach(uikit::UIView& owner, GtkWidget* widget);
    // Takes the widget out of its window; nothing for a widget not attached.
    static void detach(GtkWidget* widget);

    // Whether the widget is attached and shown in a window now, for tests and
    // tools that wait for it.
    static bool isShown(GtkWidget* widget);
};

} // namespace vantrel::display
