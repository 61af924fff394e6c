#include "platform/uikit/controls/UIControl.h"

#include <utility>

namespace vantrel::uikit {

UIControl::UIControl() : UIControl(CGRect{}) {}

UIControl::UIControl(CGRect frame) : UIView(frame) {}

void UIControl::addTarget(Handler handler, UIControlEvents events) {
    targets_.push_back({std::move(handler), events});
}

void UIControl::sendActionsForControlEvents(UIControlEvents events) {
    // A handler may drop the last other reference to the control or add
    // handlers; the control and the list stay as they were until all ran.
    auto keep = weak_from_this().lock();
    auto targets = targets_;
    for (const auto& target : targets) {
        if (intersects(target.events, events) && target.handler) {
            target.handler(*this);
        }
    }
}

void UIControl::touchesBegan(CGPoint) {
    tracking_ = true;
}

void UIControl::touchesMoved(CGPoint) {}

bool UIControl::touchesEnded(CGPoint point) {
    bool tracked = std::exchange(tracking_, false);
    if (!tracked || !pointInside(point)) {
        return false;
    }
    sendActionsForControlEvents(UIControlEvents::TouchUpInside);
    return true;
}

void UIControl::touchesCancelled() {
    tracking_ = false;
}

} // namespace vantrel::uikit
