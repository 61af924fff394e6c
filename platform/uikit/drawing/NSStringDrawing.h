#pragma once

#include "platform/uikit/CGGeometry.h"
#include "platform/uikit/drawing/TextAttributes.h"
#include "platform/uikit/drawing/UIFont.h"

#include <string_view>

namespace vantrel::uikit {

// Measuring text as labels draw it (see TextLayout). Sizes are not rounded.

// The size of the text on one line per paragraph, in the attributes' font
// (the system font of 12 points when none is given); zero for empty text.
CGSize sizeWithAttributes(std::string_view text, const TextAttributes& attributes);

// The size of the text wrapped at word boundaries within the width of the
// bound, keeping the lines that fit within its height; zero for empty text.
CGSize sizeWithFont(std::string_view text, const UIFont& font, CGSize constrainedToSize);

} // namespace vantrel::uikit
