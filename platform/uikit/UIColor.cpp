/*
 * Two colours are equal when all four components match and their pattern images are the same
 * pointer (both none included), or both exist and isEqual says so.
 */
#include "platform/uikit/UIColor.h"

#include "platform/uikit/UIImage.h"

namespace vantrel::uikit {

bool operator==(const UIColor& a, const UIColor& b) {
    if (a.red_ != b.red_ || a.green_ != b.green_ || a.blue_ != b.blue_ || a.alpha_ != b.alpha_) {
        return false;
    }
    if (a.patternImage_ == b.patternImage_) {
        return true;
    }
    return a.patternImage_ && b.patternImage_ && a.patternImage_->isEqual(*b.patternImage_);
}

} // namespace vantrel::uikit
