#pragma once

#include "platform/foundation/Clock.h"
#include "platform/uikit/CGGeometry.h"
#include "platform/uikit/drawing/UIColor.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vantrel::uikit {

class UIView;
class ViewAnimation;

// What a view shows of the animations that changed it: for each animated
// value, where it started and the animation that moves it on.
struct ViewPresentation {
    template <class T>
    struct Track {
        std::shared_ptr<const ViewAnimation> animation;
        T from;
    };
    std::optional<Track<CGRect>> frame;
    std::optional<Track<CGFloat>> alpha;
    std::optional<Track<std::optional<UIColor>>> backgroundColor;

    bool empty() const { return !frame && !alpha && !backgroundColor; }
};

// One run of UIView::animateWithDuration. Its block sets the model values at
// once; each frame, alpha or background colour it changes, directly or
// through a layout pass run inside it, starts from the value shown at that
// moment and reaches the model value over the duration, eased in and out.
// Time is foundation::Clock's, so that tests can stop it and move it on. The
// animation ends when its completion is due; from then on the views show
// their model values. While animations run, the windows of their views ask
// their hosts for animation frames, and each frame (tick) asks for the
// animated views to be drawn again. Main thread.
class ViewAnimation {
public:
    using Presentation = ViewPresentation;

    // Runs the block as an animation of the duration (seconds) starting now,
    // and returns it; end() it when its completion is due. With no duration
    // the block changes the values at once, as outside any animation.
    static std::shared_ptr<ViewAnimation> run(double duration, const std::function<void()>& block);

    // Called by a view just before it changes one of its animated values:
    // inside an animation's block the change is animated from the value
    // shown now; outside one the view shows the new value at once.
    static void frameWillChange(UIView& view);
    static void alphaWillChange(UIView& view);
    static void backgroundColorWillChange(UIView& view);

    // The value a view shows now of one whose model value is the given one:
    // on its way from where its track started while an animation moves it,
    // else the model value.
    template <class T>
    static T presented(const Presentation* presentation, std::optional<Presentation::Track<T>> Presentation::*track,
                       const T& model) {
        if (!presentation || !(presentation->*track)) {
            return model;
        }
        const Presentation::Track<T>& moving = *(presentation->*track);
        return interpolate(moving.from, model, moving.animation->progressAt(foundation::Clock::now()));
    }

    // Asks for every view that running animations move to be drawn again;
    // returns whether any animation still runs.
    static bool tick();

    // How far the animation has come at the time, eased: 0 at the start, 1
    // from its end on.
    double progressAt(foundation::Clock::TimePoint time) const;
    // The views show their model values from now on.
    void end();

    static CGFloat interpolate(CGFloat from, CGFloat to, double progress) { return from + (to - from) * progress; }
    static CGRect interpolate(const CGRect& from, const CGRect& to, double progress);
    // Through the premultiplied colours, so that a fade from clear keeps its
    // hue; none stands for clear. A pattern colour does not blend: the
    // target shows at once.
    static std::optional<UIColor> interpolate(const std::optional<UIColor>& from, const std::optional<UIColor>& to,
                                              double progress);
    // Slow at both ends; 0 and 1 at the ends, 0.5 halfway.
    static double easeInOut(double progress);

    ViewAnimation(foundation::Clock::TimePoint start, double duration) : start_(start), duration_(duration) {}

private:
    // The animation whose block is running, if any.
    static std::shared_ptr<ViewAnimation>& current();
    // Starts the member's track of the view's presentation at the value shown
    // now under the animation whose block is running, or drops it outside one.
    template <class T>
    static void valueWillChange(UIView& view, std::optional<Presentation::Track<T>> Presentation::*track,
                                const T& shown);

    foundation::Clock::TimePoint start_;
    double duration_;
    bool ended_ = false;
    // The views whose values it moves.
    std::vector<std::weak_ptr<UIView>> views_;
};

} // namespace vantrel::uikit
