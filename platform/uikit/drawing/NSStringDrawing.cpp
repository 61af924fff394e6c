/*
 * Both measurements go through TextLayout::shared and return its size. sizeWithAttributes passes
 * default options, one line per paragraph. sizeWithFont passes the bound's width and height as the
 * wrapping width and maximum height.
 */
#include "platform/uikit/drawing/NSStringDrawing.h"

#include "platform/uikit/drawing/TextLayout.h"

namespace vantrel::uikit {

CGSize sizeWithAttributes(std::string_view text, const TextAttributes& attributes) {
    return TextLayout::shared(text, attributes.font.value_or(UIFont::systemFontOfSize(12)), {})->size();
}

CGSize sizeWithFont(std::string_view text, const UIFont& font, CGSize constrainedToSize) {
    TextLayout::Options options;
    options.width = constrainedToSize.width;
    options.maxHeight = constrainedToSize.height;
    return TextLayout::shared(text, font, options)->size();
}

} // namespace vantrel::uikit
