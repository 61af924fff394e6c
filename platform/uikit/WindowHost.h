#pragma once

#include "platform/foundation/Timer.h"
#include "platform/uikit/CGGeometry.h"

#include <memory>
#include <optional>

namespace vantrel::uikit {

class UIView;
class UIWindow;

// What shows a UIWindow: the on-screen window of the display, or the headless
// host every window has until another is set. A window and its views ask it
// for work only; the host does the work later, from its own loop, and feeds
// input back through the window's entry points (see UIWindow). Main thread.
class WindowHost {
public:
    virtual ~WindowHost() = default;

    // A view needs layout: call the window's layoutIfNeeded soon, once
    // however often asked before it runs.
    virtual void scheduleLayout() = 0;
    // Something the window shows changed: draw it again soon (the rectangle,
    // in window coordinates, when only that changed). Asked once each time
    // the window comes to need display; drawing it whole clears that need.
    virtual void setNeedsDisplay(std::optional<CGRect> rect = std::nullopt) = 0;
    // Animations are running: call the window's animationFrame at the next
    // frame. Each frame that finds animations still running asks again.
    virtual void requestAnimationFrame() = 0;
    // An animation started to move views of the laid-out window: a host that
    // draws may make what its frames will lay down of them now, ahead of
    // the frames. A host that draws nothing does nothing.
    virtual void animationStarted() {}
    // The view typing goes to changed (none: no view takes it), so that a
    // host with an input method can follow it.
    virtual void firstResponderChanged(UIView* responder) = 0;
};

// The host of a window not shown anywhere: layout passes and animation frames
// run from the main loop, drawing happens when someone draws the window (a
// snapshot). Each window has one until another host is set.
class HeadlessWindowHost : public WindowHost {
public:
    // The window owns its headless host.
    explicit HeadlessWindowHost(UIWindow& window) : window_(window) {}
    ~HeadlessWindowHost() override;

    void scheduleLayout() override;
    void setNeedsDisplay(std::optional<CGRect>) override {}
    void requestAnimationFrame() override;
    // Its windows are drawn as snapshots, at the screen's scale.
    void animationStarted() override;
    void firstResponderChanged(UIView*) override {}

private:
    UIWindow& window_;
    bool layoutScheduled_ = false;
    // Ticks while each frame asks for the next; dropped with the host.
    foundation::Timer frames_;
    bool frameRequested_ = false;
    // Goes with the host, so that a layout pass queued on the loop finds it gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace vantrel::uikit
