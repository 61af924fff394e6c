#include "tools/road/OutsideWindow.h"

#include "platform/foundation/Error.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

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
    input_ = std::make_unique<xinput::XTestInput>(display_, [this] {
        synced_ = std::chrono::steady_clock::now();
        // Lets the app take the events in before the next ones: a press and
        // a release in one instant are not what a user makes.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    });
}

OutsideWindow::~OutsideWindow() {
    input_.reset();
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

void OutsideWindow::pointerTo(Point point) {
    const Box box = frame();
    input_->moveTo(box.x + point.x, box.y + point.y);
}

std::chrono::steady_clock::time_point OutsideWindow::click(Point point) {
    pointerTo(point);
    input_->button(1, true);
    input_->button(1, false);
    return synced_;
}

void OutsideWindow::drag(Point from, Point to) {
    pointerTo(from);
    input_->button(1, true);
    const int steps = 8;
    for (int i = 1; i <= steps; ++i) {
        pointerTo({from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
    }
    input_->button(1, false);
}

void OutsideWindow::type(std::string_view text) {
    input_->type(text);
}

void OutsideWindow::key(std::string_view name, bool control) {
    input_->key(name, control);
}

void OutsideWindow::close() {
    input_->closeWindow(window_);
}

void OutsideWindow::resize(int width, int height) {
    XResizeWindow(display_, window_, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(display_, False);
}

} // namespace vantrel::road
