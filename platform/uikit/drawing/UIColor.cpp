/*
 * Compares colours by their components and pattern images, and makes a colour the Cairo source,
 * either as a tiled image pattern or as plain RGBA.
 */
#include "platform/uikit/drawing/UIColor.h"

#include "platform/uikit/drawing/UIImage.h"

namespace vantrel::uikit {

bool operator==(const UIColor& a, const UIColor& b) {
    if (a.red_ != b.red_ || a.green_ != b.green_ || a.blue_ != b.blue_ || a.alpha_ != b.alpha_) {
        return false;
    }
    // The same pointer, including both null, is equal. Otherwise both images must exist and match.
    if (a.patternImage_ == b.patternImage_) {
        return true;
    }
    return a.patternImage_ && b.patternImage_ && a.patternImage_->isEqual(*b.patternImage_);
}

void UIColor::setSource(cairo_t* context, CGFloat opacity) const {
    if (patternImage_) {
        cairo_pattern_t* pattern = patternImage_->createPattern(context, opacity);
        cairo_set_source(context, pattern);
        // The context keeps its own reference, so this one is dropped.
        cairo_pattern_destroy(pattern);
        return;
    }
    cairo_set_source_rgba(context, red_, green_, blue_, alpha_ * opacity);
}

} // namespace vantrel::uikit
