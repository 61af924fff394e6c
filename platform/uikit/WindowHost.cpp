#include "platform/uikit/WindowHost.h"

#include "platform/foundation/MainThread.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIWindow.h"
#include "platform/uikit/drawing/Renderer.h"

#include <chrono>

namespace vantrel::uikit {
namespace {

// About one display frame.
constexpr std::chrono::milliseconds kFrameInterval{16};

} // namespace

HeadlessWindowHost::~HeadlessWindowHost() = default;

void HeadlessWindowHost::scheduleLayout() {
    if (layoutScheduled_) {
        return;
    }
    layoutScheduled_ = true;
    std::weak_ptr<bool> alive = alive_;
    foundation::MainThread::invoke([this, alive] {
        if (alive.expired()) {
            return;
        }
        layoutScheduled_ = false;
        // Another host may have taken the window over meanwhile.
        if (&window_.host() != this) {
            return;
        }
        // The pass may drop the last reference to the window, and the host with it.
        auto keep = window_.weak_from_this().lock();
        window_.layoutIfNeeded();
    });
}

void HeadlessWindowHost::animationStarted() {
    Renderer::keepMovingViews(window_, UIScreen::mainScreen().scale());
}

void HeadlessWindowHost::requestAnimationFrame() {
    frameRequested_ = true;
    if (frames_.isActive()) {
        return;
    }
    frames_ = foundation::Timer::repeating(kFrameInterval, [this] {
        frameRequested_ = false;
        if (&window_.host() != this) {
            return false;
        }
        auto keep = window_.weak_from_this().lock();
        window_.animationFrame();
        return frameRequested_;
    });
}

} // namespace vantrel::uikit
