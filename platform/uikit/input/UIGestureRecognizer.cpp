#include "platform/uikit/input/UIGestureRecognizer.h"

#include "platform/uikit/UIView.h"

namespace vantrel::uikit {

UIGestureRecognizer::UIGestureRecognizer(Action action) {
    addTarget(std::move(action));
}

void UIGestureRecognizer::addTarget(Action action) {
    if (action) {
        actions_.push_back(std::move(action));
    }
}

void UIGestureRecognizer::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) {
        reset();
    }
}

CGPoint UIGestureRecognizer::locationInView(const UIView* view) const {
    return view ? view->convertPointFromView(location_, nullptr) : location_;
}

void UIGestureRecognizer::touchBegan(CGPoint) {}
void UIGestureRecognizer::touchMoved(CGPoint) {}
void UIGestureRecognizer::touchEnded(CGPoint) {}

void UIGestureRecognizer::reset() {
    state_ = UIGestureRecognizerState::Possible;
}

void UIGestureRecognizer::performActions() {
    // An action may drop the last other reference to this recogniser, or add
    // another action; the copy keeps both harmless.
    auto actions = actions_;
    for (auto& action : actions) {
        action(*this);
    }
}

} // namespace vantrel::uikit
