#include "tools/xinput/XTestInput.h"

#include "platform/foundation/Error.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <glib.h>

#include <cstdlib>
#include <string>

namespace vantrel::xinput {
namespace {

// A keycode with no symbols, which a missing character can borrow.
KeyCode spareKeycode(::Display* display) {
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

// The X keysym of a Unicode character: Latin-1 as itself, the rest offset.
KeySym keysymOf(gunichar character) {
    if ((character >= 0x20 && character <= 0x7e) || (character >= 0xa0 && character <= 0xff)) {
        return character;
    }
    return 0x01000000 | character;
}

} // namespace

XTestInput::XTestInput(::Display* display, std::function<void()> settle)
    : display_(display), settle_(std::move(settle)) {
    int event = 0, error = 0, major = 0, minor = 0;
    if (!display_ || !XTestQueryExtension(display_, &event, &error, &major, &minor)) {
        foundation::raiseError("XTestInput", "the X server has no XTest extension");
    }
}

void XTestInput::setKeymapChanged(std::function<void(unsigned long)> changed) {
    keymapChanged_ = std::move(changed);
}

void XTestInput::done() {
    XSync(display_, False);
    if (settle_) {
        settle_();
    }
}

void XTestInput::moveTo(int x, int y) {
    XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
    done();
}

void XTestInput::button(unsigned int button, bool down) {
    XTestFakeButtonEvent(display_, button, down ? True : False, CurrentTime);
    done();
}

void XTestInput::wheel(int notches) {
    const unsigned int button = notches > 0 ? 5 : 4;
    for (int notch = 0; notch < std::abs(notches); ++notch) {
        XTestFakeButtonEvent(display_, button, True, CurrentTime);
        XTestFakeButtonEvent(display_, button, False, CurrentTime);
    }
    done();
}

void XTestInput::key(std::string_view name, bool control) {
    const KeySym symbol = XStringToKeysym(std::string(name).c_str());
    if (symbol == NoSymbol) {
        foundation::raiseError("XTestInput", "no key named " + std::string(name));
    }
    keysym(symbol, control);
}

void XTestInput::type(std::string_view text) {
    const char* at = text.data();
    const char* end = text.data() + text.size();
    while (at < end) {
        const gunichar character = g_utf8_get_char_validated(at, end - at);
        if (character == static_cast<gunichar>(-1) || character == static_cast<gunichar>(-2)) {
            foundation::raiseError("XTestInput", "not UTF-8: " + std::string(text));
        }
        keysym(keysymOf(character), false);
        at = g_utf8_next_char(at);
    }
}

unsigned int XTestInput::keycodeFor(unsigned long symbol) {
    KeyCode code = XKeysymToKeycode(display_, symbol);
    if (code) {
        return code;
    }
    code = spareKeycode(display_);
    if (!code) {
        foundation::raiseError("XTestInput", "no spare keycode for keysym " + std::to_string(symbol));
    }
    KeySym symbols[2] = {symbol, symbol};
    XChangeKeyboardMapping(display_, code, 2, symbols, 1);
    XSync(display_, False);
    if (keymapChanged_) {
        keymapChanged_(symbol);
    }
    return code;
}

void XTestInput::keycode(unsigned int code, bool down) {
    XTestFakeKeyEvent(display_, code, down ? True : False, CurrentTime);
    XSync(display_, False);
}

void XTestInput::keysym(unsigned long symbol, bool control) {
    const unsigned int code = keycodeFor(symbol);
    const auto at = [&](int level) { return XkbKeycodeToKeysym(display_, static_cast<KeyCode>(code), 0, level); };
    const bool shifted = at(0) != symbol && at(1) == symbol;
    const unsigned int shift = XKeysymToKeycode(display_, XK_Shift_L);
    const unsigned int controlKey = XKeysymToKeycode(display_, XK_Control_L);
    if (control) {
        keycode(controlKey, true);
    }
    if (shifted) {
        keycode(shift, true);
    }
    keycode(code, true);
    keycode(code, false);
    if (shifted) {
        keycode(shift, false);
    }
    if (control) {
        keycode(controlKey, false);
    }
    done();
}

void XTestInput::closeWindow(unsigned long window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window, False, NoEventMask, &event);
    done();
}

} // namespace vantrel::xinput
