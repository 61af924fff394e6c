#include "platform/uikit/drawing/CALayer.h"

#include "platform/uikit/UIView.h"

#include <utility>

namespace vantrel::uikit {

void CALayer::setCornerRadius(CGFloat radius) {
    cornerRadius_ = radius;
    view_.setNeedsDisplay();
}

void CALayer::setBorderWidth(CGFloat width) {
    borderWidth_ = width;
    view_.setNeedsDisplay();
}

void CALayer::setBorderColor(UIColor color) {
    borderColor_ = std::move(color);
    view_.setNeedsDisplay();
}

void CALayer::setMasksToBounds(bool masks) {
    masksToBounds_ = masks;
    view_.setNeedsDisplay();
}

} // namespace vantrel::uikit
