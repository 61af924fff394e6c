#pragma once

#include "platform/uikit/CGGeometry.h"

#include <memory>
#include <vector>

namespace vantrel::uikit {

class UIGestureRecognizer;
class UIView;

// One touch of a window, from its beginning to its end, at points in window
// coordinates. It goes to the view hit where it began and to the enabled
// gesture recognisers of that view and of its ancestors, the deepest view's
// first, except the tap recognisers above a control, which keeps its taps.
// Recognisers hear each step before the view. After each step the
// first recogniser that has recognised its gesture wins: the others fail,
// the view's touch is cancelled and the winner performs its actions; the
// rest of the touch then reaches no one.
class TouchSequence {
public:
    // Hit-tests the window at the point; the touch may begin on nothing.
    TouchSequence(UIView& window, CGPoint point);

    void moved(CGPoint point);
    // Whether the touch performed something: a recogniser's actions, or the
    // view's own handling (UIView::touchesEnded).
    bool ended(CGPoint point);
    // Taken away before its end: the view's touch is cancelled and the
    // recognisers start over.
    void cancelled();

private:
    template <class Step>
    void toRecognizers(CGPoint point, Step step);
    bool settle();
    CGPoint inView(CGPoint point) const;

    std::shared_ptr<UIView> view_;
    std::vector<std::shared_ptr<UIGestureRecognizer>> recognizers_;
    // A recogniser has taken the touch.
    bool taken_ = false;
    bool performed_ = false;
};

} // namespace vantrel::uikit
