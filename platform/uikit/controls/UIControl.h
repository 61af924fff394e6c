#pragma once

#include "platform/uikit/UIView.h"

#include <functional>
#include <vector>

namespace vantrel::uikit {

// Bits of the events a control reports.
enum class UIControlEvents : unsigned {
    TouchUpInside = 1u << 6,
    // The text of a text field was changed by the user.
    EditingChanged = 1u << 17,
};

constexpr UIControlEvents operator|(UIControlEvents a, UIControlEvents b) {
    return static_cast<UIControlEvents>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool intersects(UIControlEvents a, UIControlEvents b) {
    return (static_cast<unsigned>(a) & static_cast<unsigned>(b)) != 0;
}

// The states a control's looks are kept for; a look not set for a state is
// the normal state's.
enum class UIControlState : unsigned {
    Normal = 0,
    Highlighted = 1u << 0,
    Disabled = 1u << 1,
    Selected = 1u << 2,
};

// A view that turns touches into events and calls the handlers registered
// for them, in the order they were added.
class UIControl : public UIView {
public:
    using Handler = std::function<void(UIControl& sender)>;

    UIControl();
    explicit UIControl(CGRect frame);

    void addTarget(Handler handler, UIControlEvents events);
    // Calls every handler registered for any of the events.
    void sendActionsForControlEvents(UIControlEvents events);

    // A touch that begins on the control is tracked by it and goes no
    // further up; it fires touch-up-inside when it ends inside the control
    // (points in the control's coordinates).
    void touchesBegan(CGPoint point) override;
    void touchesMoved(CGPoint point) override;
    bool touchesEnded(CGPoint point) override;
    void touchesCancelled() override;

private:
    struct Target {
        Handler handler;
        UIControlEvents events;
    };
    std::vector<Target> targets_;
    bool tracking_ = false;
};

} // namespace vantrel::uikit
