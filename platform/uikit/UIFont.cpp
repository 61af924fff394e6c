/*
 * A line's height is the laid-out height of one X in this font.
 */
#include "platform/uikit/UIFont.h"

#include "platform/uikit/TextLayout.h"

namespace vantrel::uikit {

CGFloat UIFont::lineHeight() const {
    return TextLayout("X", *this, {}).size().height;
}

} // namespace vantrel::uikit
