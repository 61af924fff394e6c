#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace vantrel::uikit {
class UIWindow;
}

namespace vantrel::display {

class DisplayWindow;

// The screen: GTK started once on the X display that the environment names,
// and a window on it for every UIWindow made key and visible while it is
// open. GTK runs on the main loop; nothing here spins a loop of its own.
// Main thread.
class Display {
public:
    // Starts GTK; raises an Error when there is no display to open. From
    // then on a UIWindow made key and visible is shown in a window of its
    // own. Nothing more when already open.
    static void open();
    static bool isOpen();

    // Shows the window on the screen, or finds the window showing it.
    static DisplayWindow& show(const std::shared_ptr<uikit::UIWindow>& window);
    // The window showing it; none while it is not shown.
    static DisplayWindow* windowFor(const uikit::UIWindow& window);
    static std::vector<DisplayWindow*> windows();
    // Closes every window on the screen (the UIWindows stay as they are).
    static void closeWindows();

    // Every window prepares a new frame: native widgets were attached or let go.
    static void requestFrames();

    // Runs `task` on the main loop once a window's first frame is on the
    // screen, for work that would only slow that frame down; at once when
    // one already is, or when the display is not open (nothing to wait for).
    static void afterFirstFrame(std::function<void()> task);
    // Said by a window whose first frame is on the screen.
    static void firstFrameShown();
};

} // namespace vantrel::display
