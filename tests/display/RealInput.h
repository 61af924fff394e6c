#pragma once

#include "platform/uikit/CGGeometry.h"
#include "tools/xinput/XTestInput.h"

#include <gtk/gtk.h>

#include <string_view>

// Input as a user gives it (see XTestInput), at points of a shown GTK window,
// so that it travels the whole way through the server, GDK and the window's
// handlers. Each call only sends; the test then runs the loop until the effect
// shows.
class RealInput {
public:
    explicit RealInput(GtkWindow* window);

    // Gives the window the keyboard, as a window manager does for the window
    // a user clicks.
    void focus();

    // Asks the window to close, as a window manager does when the user
    // clicks its close button.
    void closeWindow();

    void moveTo(vantrel::uikit::CGPoint point);
    void press();
    void release();
    void click(vantrel::uikit::CGPoint point);
    // Pressed at one point, moved in steps, released at the other.
    void drag(vantrel::uikit::CGPoint from, vantrel::uikit::CGPoint to, int steps = 6);
    // Wheel notches at the point: positive scrolls down, negative up.
    void wheel(vantrel::uikit::CGPoint point, int notches);

    // One key by its X name ("BackSpace", "Return", "dead_acute"), with
    // Control held when asked.
    void key(std::string_view name, bool control = false);
    // Each character as the key that makes it, keys missing from the keymap
    // mapped first.
    void type(std::string_view text);

private:
    GtkWindow* window_;
    vantrel::xinput::XTestInput input_;
};
