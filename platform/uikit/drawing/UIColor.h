#pragma once

#include "platform/uikit/CGGeometry.h"

#include <cairo.h>

#include <memory>

namespace vantrel::uikit {

class UIImage;

// A colour as red, green, blue and alpha in 0...1. A value: every read of a
// colour property hands out a copy, and two colours made from the same
// components compare equal.
class UIColor {
public:
    static UIColor colorWithRed(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha) {
        return UIColor(red, green, blue, alpha);
    }
    static UIColor colorWithWhite(CGFloat white, CGFloat alpha) {
        return UIColor(white, white, white, alpha);
    }

    static UIColor whiteColor() { return colorWithWhite(1, 1); }
    static UIColor blackColor() { return colorWithWhite(0, 1); }
    static UIColor grayColor() { return colorWithWhite(0.5, 1); }
    static UIColor redColor() { return colorWithRed(1, 0, 0, 1); }
    static UIColor clearColor() { return colorWithWhite(0, 0); }

    // Fills by tiling the picture instead of with one colour (the components
    // are then opaque black and unused). Two pattern colours are equal when
    // their images are (UIImage::isEqual).
    static UIColor colorWithPatternImage(std::shared_ptr<const UIImage> image) {
        UIColor color(0, 0, 0, 1);
        color.patternImage_ = std::move(image);
        return color;
    }
    const std::shared_ptr<const UIImage>& patternImage() const { return patternImage_; }

    CGFloat red() const { return red_; }
    CGFloat green() const { return green_; }
    CGFloat blue() const { return blue_; }
    CGFloat alpha() const { return alpha_; }

    // Makes this the context's source, the one way every drawing turns a
    // colour into paint, so that a pattern colour tiles wherever a colour is
    // accepted. The opacity scales the alpha of either kind.
    void setSource(cairo_t* context, CGFloat opacity = 1) const;

    friend bool operator==(const UIColor& a, const UIColor& b);

private:
    UIColor(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha)
        : red_(red), green_(green), blue_(blue), alpha_(alpha) {}

    CGFloat red_;
    CGFloat green_;
    CGFloat blue_;
    CGFloat alpha_;
    std::shared_ptr<const UIImage> patternImage_;
};

} // namespace vantrel::uikit
