/*
 * Measures a font's line height by laying out one "X" with default options.
 */
#include "platform/uikit/drawing/UIFont.h"

#include "platform/uikit/drawing/TextLayout.h"

namespace vantrel::uikit {

CGFloat UIFont::lineHeight() const {
    return TextLayout("X", *this, {}).size().height;
}

} // namespace vantrel::uikit
