#pragma once

#include "platform/uikit/drawing/UIColor.h"
#include "platform/uikit/drawing/UIFont.h"

#include <optional>

namespace vantrel::uikit {

// The attributes text is drawn and measured with; an absent one is left to
// whoever draws the text (a label's own font and colour, for example).
struct TextAttributes {
    std::optional<UIFont> font;
    std::optional<UIColor> foregroundColor;

    friend bool operator==(const TextAttributes&, const TextAttributes&) = default;
};

} // namespace vantrel::uikit
