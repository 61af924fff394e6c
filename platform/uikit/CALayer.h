#pragma once

#include "platform/uikit/CGGeometry.h"
#include "platform/uikit/UIColor.h"

#include <utility>

namespace vantrel::uikit {

// The drawing properties a view keeps beside its colours: rounded corners, a
// border drawn inside the bounds over the content and the subviews, and
// whether the rounded bounds clip what the view contains. Owned by its view.
class CALayer {
public:
    CGFloat cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(CGFloat radius) { cornerRadius_ = radius; }

    CGFloat borderWidth() const { return borderWidth_; }
    void setBorderWidth(CGFloat width) { borderWidth_ = width; }
    // Opaque black until set.
    const UIColor& borderColor() const { return borderColor_; }
    void setBorderColor(UIColor color) { borderColor_ = std::move(color); }

    // The view's clipsToBounds.
    bool masksToBounds() const { return masksToBounds_; }
    void setMasksToBounds(bool masks) { masksToBounds_ = masks; }

private:
    CGFloat cornerRadius_ = 0;
    CGFloat borderWidth_ = 0;
    UIColor borderColor_ = UIColor::blackColor();
    bool masksToBounds_ = false;
};

} // namespace vantrel::uikit
