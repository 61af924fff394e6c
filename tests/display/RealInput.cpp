#include "RealInput.h"

#include "platform/foundation/RunLoop.h"

// Before the X headers, whose macros clash with its names.
#include <gtest/gtest.h>

#include <gdk/gdkx.h>
#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cmath>

namespace {

Display* xDisplay() {
    return gdk_x11_display_get_xdisplay(gdk_display_get_default());
}

// A keycode with no symbols, which a missing character can borrow.
KeyCode spareKeycode(Display* display) {
    int low = 0;
    int high = 0;
    XDisplayKeycodes(display, &low, &high);
    int perKeycode = 0;
    KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(low), high - low + 1, &perKeycode);
    KeyCode spare = 0;
    for (int code = high; code >= low && !spare; --code) {
        bool empty = true;
        for (int level = 0; level < perKeycode; ++level) {
            empty = empty && map[(code - low) * perKeycode + level] == NoSymbol;
        }
        if (empty) {
            spare = static_cast<KeyCode>(code);
        }
    }
    XFree(map);
    return spare;
}

} // namespace

RealInput::RealInput(GtkWindow* window) : window_(window) {
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (!XTestQueryExtension(xDisplay(), &event, &error, &major, &minor)) {
        ADD_FAILURE() << "the X server has no XTest extension";
    }
}

void RealInput::focus() {
    GdkWindow* toplevel = gtk_widget_get_window(GTK_WIDGET(window_));
    XSetInputFocus(xDisplay(), gdk_x11_window_get_xid(toplevel), RevertToParent, CurrentTime);
    flush();
}

void RealInput::closeWindow() {
    Display* display = xDisplay();
    Window window = gdk_x11_window_get_xid(gtk_widget_get_window(GTK_WIDGET(window_)));
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    flush();
}

void RealInput::flush() {
    XFlush(xDisplay());
}

void RealInput::moveTo(vantrel::uikit::CGPoint point) {
    int x = 0;
    int y = 0;
    gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(window_)), &x, &y);
    int scale = gtk_widget_get_scale_factor(GTK_WIDGET(window_));
    XTestFakeMotionEvent(xDisplay(), -1, x * scale + static_cast<int>(std::lround(point.x * scale)),
                         y * scale + static_cast<int>(std::lround(point.y * scale)), CurrentTime);
    flush();
}

void RealInput::press() {
    XTestFakeButtonEvent(xDisplay(), 1, True, CurrentTime);
    flush();
}

void RealInput::release() {
    XTestFakeButtonEvent(xDisplay(), 1, False, CurrentTime);
    flush();
}

void RealInput::click(vantrel::uikit::CGPoint point) {
    moveTo(point);
    press();
    release();
}

void RealInput::drag(vantrel::uikit::CGPoint from, vantrel::uikit::CGPoint to, int steps) {
    moveTo(from);
    press();
    for (int step = 1; step <= steps; ++step) {
        moveTo({from.x + (to.x - from.x) * step / steps, from.y + (to.y - from.y) * step / steps});
    }
    release();
}

void RealInput::wheel(vantrel::uikit::CGPoint point, int notches) {
    moveTo(point);
    unsigned button = notches > 0 ? 5 : 4;
    for (int notch = 0; notch < std::abs(notches); ++notch) {
        XTestFakeButtonEvent(xDisplay(), button, True, CurrentTime);
        XTestFakeButtonEvent(xDisplay(), button, False, CurrentTime);
    }
    flush();
}

void RealInput::key(std::string_view name, bool control) {
    KeySym symbol = XStringToKeysym(std::string(name).c_str());
    ASSERT_NE(symbol, static_cast<KeySym>(NoSymbol)) << name;
    keysym(symbol, control);
}

void RealInput::type(std::string_view text) {
    const char* at = text.data();
    const char* end = text.data() + text.size();
    while (at < end) {
        gunichar character = g_utf8_get_char_validated(at, end - at);
        ASSERT_NE(character, static_cast<gunichar>(-1)) << "not UTF-8: " << text;
        keysym(gdk_unicode_to_keyval(character), false);
        at = g_utf8_next_char(at);
    }
}

void RealInput::keysym(unsigned long symbol, bool control) {
    Display* display = xDisplay();
    KeyCode code = XKeysymToKeycode(display, symbol);
    if (!code) {
        code = spareKeycode(display);
        ASSERT_NE(code, 0) << "no spare keycode for " << symbol;
        KeySym symbols[2] = {symbol, symbol};
        XChangeKeyboardMapping(display, code, 2, symbols, 1);
        XSync(display, False);
        // GDK reads the new map once the server's notice arrives.
        GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_display_get_default());
        bool mapped = vantrel::foundation::RunLoop::runUntil(
            [&] {
                GdkKeymapKey* keys = nullptr;
                int count = 0;
                bool found = gdk_keymap_get_entries_for_keyval(keymap, static_cast<guint>(symbol), &keys, &count);
                g_free(keys);
                return found && count > 0;
            },
            std::chrono::seconds(5));
        ASSERT_TRUE(mapped) << "the keymap never took " << symbol;
    }
    bool shifted = XkbKeycodeToKeysym(display, code, 0, 0) != symbol && XkbKeycodeToKeysym(display, code, 0, 1) == symbol;
    KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    KeyCode controlKey = XKeysymToKeycode(display, XK_Control_L);
    if (control) {
        XTestFakeKeyEvent(display, controlKey, True, CurrentTime);
    }
    if (shifted) {
        XTestFakeKeyEvent(display, shift, True, CurrentTime);
    }
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    if (shifted) {
        XTestFakeKeyEvent(display, shift, False, CurrentTime);
    }
    if (control) {
        XTestFakeKeyEvent(display, controlKey, False, CurrentTime);
    }
    flush();
}
