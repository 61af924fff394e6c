#pragma once

#include <functional>
#include <string_view>

typedef struct _XDisplay Display;

namespace vantrel::xinput {

// Input as a user gives it: pointer and keyboard events that the X server
// itself makes (XTest), so that they travel the whole way through the server
// to whichever client holds the window under the pointer or the keyboard
// focus. Points are in the root window's pixels. Raises a foundation Error
// when the server has no XTest, or a key cannot be made.
class XTestInput {
public:
    // The display stays its caller's. After each action (a move, a button, a
    // key) the requests are sent and, when given, settle runs: the caller's
    // pace (a pause that lets the client take the events in).
    explicit XTestInput(::Display* display, std::function<void()> settle = {});

    void moveTo(int x, int y);
    // 1: the main button; 4 and 5: one wheel notch up and down.
    void button(unsigned int button, bool down);
    // Wheel notches: positive scrolls down, negative up.
    void wheel(int notches);

    // One key by its X name ("BackSpace", "Return", "dead_acute"), with
    // Control held when asked.
    void key(std::string_view name, bool control = false);
    // Each character of the UTF-8 text as the key that makes it (Shift where
    // the keymap wants it).
    void type(std::string_view text);
    // A key missing from the keymap borrows a spare keycode first; this runs
    // after each such change, before the key is pressed, so that the caller
    // can wait until its client has read the new map.
    void setKeymapChanged(std::function<void(unsigned long keysym)> changed);

    // Asks the window to close, as a window manager does when the user clicks
    // its close button.
    void closeWindow(unsigned long window);

private:
    void keysym(unsigned long symbol, bool control);
    unsigned int keycodeFor(unsigned long symbol);
    void keycode(unsigned int code, bool down);
    void done();

    ::Display* display_;
    std::function<void()> settle_;
    std::function<void(unsigned long)> keymapChanged_;
};

} // namespace vantrel::xinput
