#pragma once

#include "tools/road/Shot.h"
#include "tools/xinput/XTestInput.h"

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

typedef struct _XDisplay Display;

namespace vantrel::road {

// The app's window seen from outside, as a user's X server sees it: found
// among the top-level windows, pictured from the screen, and driven with
// input events that the server itself makes (XTest). Nothing here talks to
// the app's process.
class OutsideWindow {
public:
    explicit OutsideWindow(const std::string& displayName);
    ~OutsideWindow();
    OutsideWindow(const OutsideWindow&) = delete;
    OutsideWindow& operator=(const OutsideWindow&) = delete;

    // Looks for a shown top-level window of the app; false while there is none.
    bool find();
    bool shown();
    Box frame();

    Shot shot();

    // Pressed and released at the point; the moment of the release, when a control acts.
    std::chrono::steady_clock::time_point click(Point point);
    void drag(Point from, Point to);
    // Characters as the keys that make them (Shift where needed).
    void type(std::string_view text);
    // A key by its X name ("BackSpace", "Left"), with Control when asked.
    void key(std::string_view name, bool control = false);

    // What a window manager does when the user clicks the close button.
    void close();
    // What a window manager does when the user drags the window's border.
    void resize(int width, int height);

private:
    void pointerTo(Point point);

    ::Display* display_ = nullptr;
    std::unique_ptr<xinput::XTestInput> input_;
    unsigned long window_ = 0;
    // When the server last had every event sent.
    std::chrono::steady_clock::time_point synced_;
};

} // namespace vantrel::road
