/*
 * Records animated changes to views' frame, alpha and background colour. run installs an animation
 * as current while its block runs. During the block, each *WillChange call stores the value shown
 * at that moment as the start of a track in the view's Presentation and registers the view with
 * the animation. When the outermost animated block returns, the window of each touched view is
 * told the animation started. Host frames call tick, which prunes ended animations and marks views
 * for redraw or re-placement, and end drops an animation's tracks from its views.
 */
#include "platform/uikit/ViewAnimation.h"

#include "platform/uikit/UIView.h"
#include "platform/uikit/UIWindow.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace vantrel::uikit {
namespace {

// The animations that move values of views, while they run.
std::vector<std::weak_ptr<const ViewAnimation>>& runningAnimations() {
    // Held weakly: an animation nobody references drops out at the next tick.
    static std::vector<std::weak_ptr<const ViewAnimation>> running;
    return running;
}

// Whether any of the view's values is already tracked for this animation, so that the view is
// registered only once.
bool tracksAnimation(const ViewAnimation::Presentation& presentation, const ViewAnimation* animation) {
    return (presentation.frame && presentation.frame->animation.get() == animation) ||
           (presentation.alpha && presentation.alpha->animation.get() == animation) ||
           (presentation.backgroundColor && presentation.backgroundColor->animation.get() == animation);
}

template <class Track>
void dropIfOf(std::optional<Track>& track, const ViewAnimation* animation) {
    // Drops only this animation's track; a value a later animation took over keeps its own track.
    if (track && track->animation.get() == animation) {
        track.reset();
    }
}

} // namespace

std::shared_ptr<ViewAnimation>& ViewAnimation::current() {
    static std::shared_ptr<ViewAnimation> running;
    return running;
}

std::shared_ptr<ViewAnimation> ViewAnimation::run(double duration, const std::function<void()>& block) {
    // A negative duration becomes 0, and a zero-length animation is never made current, so its
    // block's changes show at once.
    auto animation = std::make_shared<ViewAnimation>(foundation::Clock::now(), std::max(duration, 0.0));
    if (!block) {
        return animation;
    }
    // A block inside another block animates by its own timing, or not at all;
    // the outer one's takes over again when it returns, even by an error.
    struct Restore {
        std::shared_ptr<ViewAnimation> outer;
        ~Restore() { current() = std::move(outer); }
    };
    {
        // exchange hands back the outer animation for Restore to reinstate on scope exit,
        // exceptions included; a zero-length inner block sets null so its changes are not animated
        // by the outer one.
        Restore restore{std::exchange(current(), animation->duration_ > 0 ? animation : nullptr)};
        block();
    }
    // Still inside an outer animated block.
    if (current()) {
        // The outer block goes on changing values: its own start prepares.
        return animation;
    }
    // Deduplicated so each window hears animationStarted once; views that are gone or not in a
    // window are skipped.
    std::vector<UIWindow*> windows;
    for (const auto& weak : animation->views_) {
        auto view = weak.lock();
        UIWindow* window = view ? view->window() : nullptr;
        if (window && std::find(windows.begin(), windows.end(), window) == windows.end()) {
            windows.push_back(window);
        }
    }
    for (UIWindow* window : windows) {
        window->animationStarted();
    }
    return animation;
}

template <class T>
void ViewAnimation::valueWillChange(UIView& view, std::optional<Presentation::Track<T>> Presentation::*member,
                                    const T& shown) {
    const std::shared_ptr<ViewAnimation>& animation = current();
    if (!animation) {
        // Set outside an animation: shown as it is from now on.
        if (view.presentation_) {
            (view.presentation_.get()->*member).reset();
            if (view.presentation_->empty()) {
                view.presentation_.reset();
            }
        }
        return;
    }
    if (!view.presentation_) {
        view.presentation_ = std::make_unique<Presentation>();
    }
    Presentation& presentation = *view.presentation_;
    auto& track = presentation.*member;
    // The first value shown in this block stays the track's start.
    if (track && track->animation == animation) {
        // Changed again in the same block: it still starts where it was shown.
        return;
    }
    // Checked before assigning the track, which would otherwise always match.
    bool known = tracksAnimation(presentation, animation.get());
    // A track from another animation is replaced, so the value starts from wherever that one
    // showed it mid-flight.
    track = Presentation::Track<T>{animation, shown};
    if (known) {
        return;
    }
    animation->views_.push_back(view.weak_from_this());
    // Listed as running once, when its first view is added.
    if (animation->views_.size() == 1) {
        runningAnimations().push_back(animation);
    }
    view.top().treeAnimationsRunning();
}

void ViewAnimation::frameWillChange(UIView& view) {
    // Passes the value shown now, not the model value, as the start.
    valueWillChange(view, &Presentation::frame, view.presentationFrame());
}

void ViewAnimation::alphaWillChange(UIView& view) {
    valueWillChange(view, &Presentation::alpha, view.presentationAlpha());
}

void ViewAnimation::backgroundColorWillChange(UIView& view) {
    valueWillChange(view, &Presentation::backgroundColor, view.presentationBackgroundColor());
}

bool ViewAnimation::tick() {
    auto& running = runningAnimations();
    // Removes ended or expired animations first, so only live ones are walked below.
    std::erase_if(running, [](const std::weak_ptr<const ViewAnimation>& weak) {
        auto animation = weak.lock();
        return !animation || animation->ended_;
    });
    // Asking for a redraw changes no value, so the list stays as it is. A
    // view that only moves still draws what it drew; a colour on its way
    // changes what it draws.
    for (const auto& weak : running) {
        for (const auto& view : weak.lock()->views_) {
            auto alive = view.lock();
            if (alive && alive->presentation_ && alive->presentation_->backgroundColor) {
                alive->setNeedsDisplay();
            } else if (alive) {
                alive->placementChanged();
            }
        }
    }
    return !running.empty();
}

double ViewAnimation::progressAt(foundation::Clock::TimePoint time) const {
    // Ended or zero-length animations show their final values.
    if (ended_ || duration_ <= 0) {
        return 1;
    }
    double elapsed = std::chrono::duration<double>(time - start_).count();
    // For example, duration 0.4 and elapsed 0.1 give 0.25, which eases to 0.125.
    return easeInOut(std::clamp(elapsed / duration_, 0.0, 1.0));
}

void ViewAnimation::end() {
    // Calling end again does nothing.
    if (ended_) {
        return;
    }
    ended_ = true;
    for (const auto& weak : views_) {
        auto view = weak.lock();
        if (!view || !view->presentation_) {
            continue;
        }
        Presentation& presentation = *view->presentation_;
        dropIfOf(presentation.frame, this);
        dropIfOf(presentation.alpha, this);
        dropIfOf(presentation.backgroundColor, this);
        if (presentation.empty()) {
            view->presentation_.reset();
        }
        // Another animation may still be moving the view, so its contents are kept then.
        if (!view->isMovedByAnimation()) {
            // Kept only while the view moves.
            view->layer().releaseContents();
        }
        view->setNeedsDisplay();
    }
    views_.clear();
}

CGRect ViewAnimation::interpolate(const CGRect& from, const CGRect& to, double progress) {
    return {interpolate(from.minX(), to.minX(), progress), interpolate(from.minY(), to.minY(), progress),
            interpolate(from.width(), to.width(), progress), interpolate(from.height(), to.height(), progress)};
}

std::optional<UIColor> ViewAnimation::interpolate(const std::optional<UIColor>& from,
                                                  const std::optional<UIColor>& to, double progress) {
    // Pattern colours are not blended; the end colour shows from the start.
    if ((to && to->patternImage()) || (from && from->patternImage())) {
        return to;
    }
    // A missing colour counts as clear.
    UIColor start = from.value_or(UIColor::clearColor());
    UIColor end = to.value_or(UIColor::clearColor());
    CGFloat alpha = interpolate(start.alpha(), end.alpha(), progress);
    // At zero alpha, dividing by alpha would be undefined, so clear is returned.
    if (alpha <= 0) {
        return UIColor::clearColor();
    }
    auto channel = [&](CGFloat (UIColor::*component)() const) {
        // Channels are blended premultiplied. Red at alpha 1 fading to clear, at progress 0.5,
        // gives alpha 0.5 and red (0.5 + 0) / 0.5 = 1, so it fades without darkening.
        return interpolate((start.*component)() * start.alpha(), (end.*component)() * end.alpha(), progress) / alpha;
    };
    return UIColor::colorWithRed(channel(&UIColor::red), channel(&UIColor::green), channel(&UIColor::blue), alpha);
}

double ViewAnimation::easeInOut(double progress) {
    // 0.25 maps to 0.125 and 0.75 to 0.875; the curve is flat at both ends.
    return progress < 0.5 ? 2 * progress * progress : 1 - 2 * (1 - progress) * (1 - progress);
}

} // namespace vantrel::uikit
