#pragma once

#include "platform/uikit/CGGeometry.h"

#include <memory>
#include <string>

namespace vantrel::uikit {

class NSLayoutConstraint;
class UILayoutGuide;
class UIView;

// The parts of a rectangle that constraints tie together. Leading and
// trailing are the left and right edges: text runs left to right here.
enum class NSLayoutAttribute : int {
    Top,
    Bottom,
    Leading,
    Trailing,
    CenterX,
    CenterY,
    Width,
    Height,
};

// One edge, centre or dimension of a view, or of a layout guide of a view, to
// make constraints from. A small value that names its view without keeping it
// alive. The subclasses only let like be tied to like: a horizontal position
// to a horizontal one, a vertical to a vertical, a size to a size.
class NSLayoutAnchor {
public:
    // The view, or the view that owns the guide; none once it is gone.
    UIView* view() const { return view_.lock().get(); }
    // None for an anchor of the view itself.
    const UILayoutGuide* guide() const { return guide_; }
    NSLayoutAttribute attribute() const { return attribute_; }

    // For diagnostics: "<UILabel 0x5581c0>.top",
    // "<UIView 0x5581f0>.layoutMarginsGuide.bottom".
    std::string description() const;

protected:
    NSLayoutAnchor(std::weak_ptr<UIView> view, const UILayoutGuide* guide, NSLayoutAttribute attribute)
        : view_(std::move(view)), guide_(guide), attribute_(attribute) {}

    // An inactive constraint `this = other + constant`, or `this = constant`
    // without another anchor.
    std::shared_ptr<NSLayoutConstraint> constraintEqualTo(const NSLayoutAnchor* other, CGFloat constant) const;

private:
    std::weak_ptr<UIView> view_;
    const UILayoutGuide* guide_;
    NSLayoutAttribute attribute_;
};

// A position on one axis, tied only to positions on the same axis; Axis is a
// tag that keeps horizontal and vertical anchors apart at compile time.
template <typename Axis>
class NSLayoutAxisAnchor : public NSLayoutAnchor {
public:
    std::shared_ptr<NSLayoutConstraint> constraintEqualToAnchor(const NSLayoutAxisAnchor& anchor,
                                                                CGFloat constant = 0) const {
        return constraintEqualTo(&anchor, constant);
    }

private:
    friend class UIView;
    friend class UILayoutGuide;
    using NSLayoutAnchor::NSLayoutAnchor;
};

} // namespace vantrel::uikit
