#pragma once

#include "platform/foundation/NSObject.h"
#include "platform/uikit/CGGeometry.h"

#include <functional>
#include <memory>
#include <vector>

namespace vantrel::uikit {

class UIView;

enum class UIGestureRecognizerState : int {
    Possible = 0,
    Began = 1,
    Changed = 2,
    Ended = 3,
    Cancelled = 4,
    Failed = 5,
    Recognized = Ended,
};

// Watches the touches that begin on its view, or on a view inside it, and
// performs its actions when it recognises its gesture. Attached with
// UIView::addGestureRecognizer, which owns it; made with std::make_shared.
// The window delivers each touch to the enabled recognisers of the view hit
// and of its ancestors; the first to recognise the gesture performs its
// actions and takes the touch from the view (see UIWindow). This base
// recognises nothing; subclasses decide. Main thread only.
class UIGestureRecognizer : public foundation::NSObject {
public:
    using Action = std::function<void(UIGestureRecognizer& recognizer)>;

    UIGestureRecognizer() = default;
    explicit UIGestureRecognizer(Action action);

    // Target-action: each action added runs, in order, at recognition.
    void addTarget(Action action);

    // A disabled recogniser watches no touch, also none in progress.
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);

    // None until attached, and once the view has gone.
    UIView* view() const { return view_.lock().get(); }
    UIGestureRecognizerState state() const { return state_; }
    // Where the touch was last seen, in the view's coordinates (a null view
    // stands for the window).
    CGPoint locationInView(const UIView* view) const;

protected:
    // The steps of a touch, at points in window coordinates. A subclass
    // decides with setState (Recognized or Failed); after a decision the
    // recogniser hears nothing more of that touch.
    virtual void touchBegan(CGPoint point);
    virtual void touchMoved(CGPoint point);
    virtual void touchEnded(CGPoint point);
    void setState(UIGestureRecognizerState state) { state_ = state; }
    // Back to Possible for the next touch; subclasses forget what they kept.
    virtual void reset();

private:
    friend class UIView;
    friend class TouchSequence;

    void performActions();

    std::weak_ptr<UIView> view_;
    std::vector<Action> actions_;
    bool enabled_ = true;
    UIGestureRecognizerState state_ = UIGestureRecognizerState::Possible;
    CGPoint location_;
};

} // namespace vantrel::uikit
