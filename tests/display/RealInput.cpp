/*
 * Sends input to a shown GTK window through `XTestInput`, on the X connection of the default GDK
 * display. Points given in window coordinates are turned into screen pixel positions using the
 * window's origin and scale factor. Button, wheel and key calls are passed straight on. When
 * `XTestInput` changes the keymap to type a character, the callback set in the constructor waits
 * until GDK has the new keysym before typing goes on.
 */
#include "RealInput.h"

#include "platform/foundation/Error.h"
#include "platform/foundation/RunLoop.h"

#include <gdk/gdkx.h>

#include <chrono>
#include <cmath>
#include <string>

namespace {

// The Xlib display behind GDK's default display, so X requests share GDK's connection.
Display* xDisplay() {
    return gdk_x11_display_get_xdisplay(gdk_display_get_default());
}

} // namespace

RealInput::RealInput(GtkWindow* window) : window_(window), input_(xDisplay()) {
    // GDK reads a new keymap once the server's notice arrives.
    input_.setKeymapChanged([](unsigned long symbol) {
        GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_display_get_default());
        bool mapped = vantrel::foundation::RunLoop::runUntil(
            [&] {
                GdkKeymapKey* keys = nullptr;
                int count = 0;
                bool found = gdk_keymap_get_entries_for_keyval(keymap, static_cast<guint>(symbol), &keys, &count);
                // GDK allocates the key array on every lookup, so it is freed each time the
                // predicate runs.
                g_free(keys);
                return found && count > 0;
            },
            std::chrono::seconds(5));
        // If GDK has not picked the keysym up within 5 seconds, an error is raised instead of
        // typing into a keymap GDK does not know.
        if (!mapped) {
            vantrel::foundation::raiseError("RealInput", "the keymap never took keysym " + std::to_string(symbol));
        }
    });
}

void RealInput::focus() {
    GdkWindow* toplevel = gtk_widget_get_window(GTK_WIDGET(window_));
    // Sets focus on the toplevel's X window, falling back to its parent if it goes away; the flush
    // sends the request at once instead of leaving it in Xlib's buffer.
    XSetInputFocus(xDisplay(), gdk_x11_window_get_xid(toplevel), RevertToParent, CurrentTime);
    XFlush(xDisplay());
}

void RealInput::closeWindow() {
    input_.closeWindow(gdk_x11_window_get_xid(gtk_widget_get_window(GTK_WIDGET(window_))));
}

void RealInput::moveTo(vantrel::uikit::CGPoint point) {
    int x = 0;
    int y = 0;
    gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(window_)), &x, &y);
    int scale = gtk_widget_get_scale_factor(GTK_WIDGET(window_));
    // Origin and point are both scaled to device pixels. For example, origin (100, 50) at scale 2
    // with point (10.4, 20) gives x 200 + lround(20.8) = 221 and y 100 + 40 = 140.
    input_.moveTo(x * scale + static_cast<int>(std::lround(point.x * scale)),
                  y * scale + static_cast<int>(std::lround(point.y * scale)));
}

void RealInput::press() {
    input_.button(1, true);
}

void RealInput::release() {
    input_.button(1, false);
}

// Press and release follow the move with no pause, so the button goes down at the point just
// reached.
void RealInput::click(vantrel::uikit::CGPoint point) {
    moveTo(point);
    press();
    release();
}

void RealInput::drag(vantrel::uikit::CGPoint from, vantrel::uikit::CGPoint to, int steps) {
    moveTo(from);
    press();
    // Moves to evenly spaced points with the last step landing exactly on `to`. With the default 6
    // steps from x 40 to 260, each step moves about 36.7.
    for (int step = 1; step <= steps; ++step) {
        moveTo({from.x + (to.x - from.x) * step / steps, from.y + (to.y - from.y) * step / steps});
    }
    release();
}

void RealInput::wheel(vantrel::uikit::CGPoint point, int notches) {
    // Moves first, so the wheel events go to whatever lies under that point.
    moveTo(point);
    input_.wheel(notches);
}

void RealInput::key(std::string_view name, bool control) {
    input_.key(name, control);
}

void RealInput::type(std::string_view text) {
    input_.type(text);
}
