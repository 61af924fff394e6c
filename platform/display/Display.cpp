/*
 * Keeps the process's screen state in function-local statics: whether GTK was started, the
 * DisplayWindows on the screen, and the tasks waiting for a first frame. open() comes first: it
 * starts GTK, forwards the system's low-memory warnings to the application, and installs the
 * presenter through which UIWindow reaches show(). show() makes at most one DisplayWindow per
 * UIWindow, matched by address, and owns it until closeWindows(). afterFirstFrame() queues tasks
 * until firstFrameShown() runs them once.
 */
#include "platform/display/Display.h"

#include "platform/display/DisplayWindow.h"
#include "platform/display/Guarded.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/UnhandledErrors.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIWindow.h"
#include "platform/uikit/drawing/TextLayout.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <utility>

namespace vantrel::display {
namespace {

bool& opened() {
    static bool open = false;
    return open;
}

// Owns each DisplayWindow; destroying one destroys its GTK window.
std::vector<std::unique_ptr<DisplayWindow>>& shown() {
    static std::vector<std::unique_ptr<DisplayWindow>> windows;
    return windows;
}

// shown turns true once and stays true; waiting holds tasks only while it is false.
struct FirstFrame {
    bool shown = false;
    std::vector<std::function<void()>> waiting;
};

FirstFrame& firstFrame() {
    static FirstFrame state;
    return state;
}

void onLowMemory(GMemoryMonitor*, GMemoryMonitorWarningLevel, gpointer) {
    // Nothing above the main loop can receive what a controller raises here.
    try {
        uikit::UIApplication::sharedApplication().receiveMemoryWarning();
    } catch (...) {
        foundation::UnhandledErrors::raise(std::current_exception());
    }
}

} // namespace

void Display::open() {
    if (opened()) {
        return;
    }
    // Every screen sets text: its fonts are configured while GTK starts.
    uikit::TextLayout::prepareFonts();
    if (!gtk_init_check(nullptr, nullptr)) {
        foundation::raiseError("Display", "cannot open the display (is DISPLAY set?)");
    }
    opened() = true;
    // Kept for the process: the system's memory warnings reach the application.
    GMemoryMonitor* monitor = g_memory_monitor_dup_default();
    g_signal_connect(monitor, "low-memory-warning", G_CALLBACK(onLowMemory), nullptr);
    uikit::UIWindow::setPresenter([](const std::shared_ptr<uikit::UIWindow>& window) { show(window); });
}

bool Display::isOpen() {
    return opened();
}

DisplayWindow& Display::show(const std::shared_ptr<uikit::UIWindow>& window) {
    // Checked before the open test, so asking again for a window already shown finds it.
    if (DisplayWindow* existing = windowFor(*window)) {
        return *existing;
    }
    if (!opened()) {
        foundation::raiseError("Display", "the display is not open");
    }
    // The unique_ptr keeps each DisplayWindow at one address while the vector grows, so pointers
    // from show and windowFor stay valid until closeWindows.
    shown().push_back(std::make_unique<DisplayWindow>(window));
    return *shown().back();
}

DisplayWindow* Display::windowFor(const uikit::UIWindow& window) {
    for (auto& displayed : shown()) {
        if (&displayed->window() == &window) {
            return displayed.get();
        }
    }
    return nullptr;
}

std::vector<DisplayWindow*> Display::windows() {
    std::vector<DisplayWindow*> list;
    for (auto& displayed : shown()) {
        list.push_back(displayed.get());
    }
    return list;
}

void Display::closeWindows() {
    // Taken first: a window's end may reach back here.
    auto closing = std::move(shown());
    shown().clear();
    closing.clear();
}

void Display::afterFirstFrame(std::function<void()> task) {
    if (!opened() || firstFrame().shown) {
        task();
        return;
    }
    firstFrame().waiting.push_back(std::move(task));
}

void Display::firstFrameShown() {
    // Set before any task runs, so a task that calls afterFirstFrame runs its new task at once.
    if (std::exchange(firstFrame().shown, true)) {
        return;
    }
    // Taken first: a task may ask for another.
    auto tasks = std::move(firstFrame().waiting);
    firstFrame().waiting.clear();
    for (auto& task : tasks) {
        guarded(task);
    }
}

// DisplayWindow::requestFrame ignores the call for a window whose frame is already pending or that
// is inside its update.
void Display::requestFrames() {
    for (auto& displayed : shown()) {
        displayed->requestFrame();
    }
}

} // namespace vantrel::display
