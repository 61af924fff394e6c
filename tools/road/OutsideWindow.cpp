#include "tools/road/OutsideWindow.h"

#include "platform/foundation/Error.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <thread>

namespace vantrel::road {

namespace {

// A window may go between two requests about it (a screen closing, the app
// ending); the request then fails and the next look finds what is there now,
// where Xlib's own handler would end the process.
int ignoreErrors(::Display*, XErrorEvent*) {
    return 0;
}

} // namespace

OutsideWindow::OutsideWindow(const std::string& displayName) : display_(XOpenDisplay(displayName.c_str())) {
    XSetErrorHandler(ignoreErrors);
    if (!display_) {
        foundation::raiseError("Road", "cannot open the X display " + displayName);
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
        foundation::raiseError("Road", "the X display " + displayName + " has no XTest");
    }
}

OutsideWindow::~OutsideWindow() {
    XCloseDisplay(display_);
}

namespace {

bool isAppWindow(::Display* display, Window window) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable ||
        attributes.width < 100 || attributes.height < 100) {
        return false;
    }
    XClassHint hint{};
    if (!XGetClassHint(display, window, &hint)) {
        return false;
    }
    std::string name = hint.res_name ? hint.res_name : "";
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    XFree(hint.res_name);
    XFree(hint.res_class);
    return name == "vantrel";
}

} // namespace

bool OutsideWindow::find() {
    Window root = DefaultRootWindow(display_), parent = 0, *children = nullptr;
    unsigned int count = 0;
    window_ = 0;
    if (XQueryTree(display_, root, &root, &parent, &children, &count)) {
        // The topmost shown one, should the app ever show more than one.
        for (unsigned int i = count; i-- > 0 && !window_;) {
            if (isAppWindow(display_, children[i])) {
                window_ = children[i];
            }
        }
        XFree(children);
    }
    return window_ != 0;
}

bool OutsideWindow::shown() {
    return find();
}

Box OutsideWindow::frame() {
    XWindowAttributes attributes{};
    if (!window_ || !XGetWindowAttributes(display_, window_, &attributes)) {
        return {};
    }
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}

Shot OutsideWindow::shot() {
    const Box box = frame();
    if (box.width <= 0) {
        return {};
    }
    // From the screen, not the window: whatever covers the window is what the user sees.
    XImage* image = XGetImage(display_, DefaultRootWindow(display_), box.x, box.y, static_cast<unsigned>(box.width),
                              static_cast<unsigned>(box.height), AllPlanes, ZPixmap);
    if (!image) {
        return {};
    }
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(box.width) * box.height);
    for (int y = 0; y < box.height; ++y) {
        for (int x = 0; x < box.width; ++x) {
            pixels[static_cast<std::size_t>(y) * box.width + x] = XGetPixel(image, x, y) & 0xffffff;
        }
    }
    XDestroyImage(image);
    return Shot(box.width, box.height, std::move(pixels));
}

void OutsideWindow::settle() {
    XSync(display_, False);
    // Lets the app take the events in before the next ones: a press and a
    // release in one instant are not what a user makes.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
}

void OutsideWindow::pointerTo(Point point) {
    const Box box = frame();
    XTestFakeMotionEvent(display_, -1, box.x + point.x, box.y + point.y, CurrentTime);
    settle();
}

std::chrono::steady_clock::time_point OutsideWindow::click(Point point) {
    pointerTo(point);
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    settle();
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XSync(display_, False);
    const auto released = std::chrono::steady_clock::now();
    settle();
    return released;
}

void OutsideWindow::drag(Point from, Point to) {
    pointerTo(from);
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    settle();
    const int steps = 8;
    for (int i = 1; i <= steps; ++i) {
        pointerTo({from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
    }
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    settle();
}

void OutsideWindow::keycode(unsigned int code, bool down) {
    XTestFakeKeyEvent(display_, code, down ? True : False, CurrentTime);
    XSync(display_, False);
}

void OutsideWindow::type(std::string_view text) {
    const unsigned int shift = XKeysymToKeycode(display_, XK_Shift_L);
    for (char c : text) {
        const KeySym symbol = static_cast<unsigned char>(c);
        const unsigned int code = XKeysymToKeycode(display_, symbol);
        if (code == 0) {
            foundation::raiseError("Road", std::string("no key makes '") + c + "'");
        }
        const bool shifted = XkbKeycodeToKeysym(display_, static_cast<KeyCode>(code), 0, 0) != symbol;
        if (shifted) {
            keycode(shift, true);
        }
        keycode(code, true);
        keycode(code, false);
        if (shifted) {
            keycode(shift, false);
        }
        settle();
    }
}

void OutsideWindow::key(std::string_view name, bool control) {
    const KeySym symbol = XStringToKeysym(std::string(name).c_str());
    const unsigned int code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display_, symbol);
    if (code == 0) {
        foundation::raiseError("Road", "no key named " + std::string(name));
    }
    const unsigned int controlCode = XKeysymToKeycode(display_, XK_Control_L);
    if (control) {
        keycode(controlCode, true);
    }
    keycode(code, true);
    keycode(code, false);
    if (control) {
        keycode(controlCode, false);
    }
    settle();
}

void OutsideWindow::close() {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window_;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window_, False, NoEventMask, &event);
    XSync(display_, False);
}

void OutsideWindow::resize(int width, int height) {
    XResizeWindow(display_, window_, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(display_, False);
}

} // namespace vantrel::road
