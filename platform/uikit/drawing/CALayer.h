#pragma once

#include "platform/uikit/CGGeometry.h"
#include "platform/uikit/drawing/UIColor.h"

namespace vantrel::uikit {

class UIView;

// The drawing properties a view keeps beside its colours: rounded corners, a
// border drawn inside the bounds over the content and the subviews, and
// whether the rounded bounds clip what the view contains. Owned by its view,
// which each change asks to be drawn again.
class CALayer {
public:
    explicit CALayer(UIView& view) : view_(view) {}
    CALayer(const CALayer&) = delete;
    CALayer& operator=(const CALayer&) = delete;

    CGFloat cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(CGFloat radius);

    CGFloat borderWidth() const { return borderWidth_; }
    void setBorderWidth(CGFloat width);
    // Opaque black until set.
    const UIColor& borderColor() const { return borderColor_; }
    void setBorderColor(UIColor color);

    // The view's clipsToBounds.
    bool masksToBounds() const { return masksToBounds_; }
    void setMasksToBounds(bool masks);

private:
    UIView& view_;
    CGFloat cornerRadius_ = 0;
    CGFloat borderWidth_ = 0;
    UIColor borderColor_ = UIColor::blackColor();
    bool masksToBounds_ = false;
};

} // namespace vantrel::uikit
