/*
 * Converts header background colours to and from the "#RRGGBBAA" text that crosses the selector
 * boundary, with one hex byte per channel.
 */
#include "app/screens/MenuSectionHeaderView.h"

#include "platform/foundation/Error.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vantrel::ui {

namespace {

// Clamps a channel to 0..1 and rounds it to the nearest byte. For example, 0.5 gives lround(127.5)
// = 128, and 1.2 gives 255.
int byteOf(uikit::CGFloat component) {
    return static_cast<int>(std::lround(std::clamp(component, 0.0, 1.0) * 255));
}

} // namespace

std::string MenuSectionHeaderView::ColourText(const std::optional<uikit::UIColor>& colour) {
    if (!colour) {
        return {};
    }
    // Nine characters plus the terminator.
    char text[10];
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", byteOf(colour->red()), byteOf(colour->green()),
                  byteOf(colour->blue()), byteOf(colour->alpha()));
    return text;
}

std::optional<uikit::UIColor> MenuSectionHeaderView::ColourFromText(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    unsigned red = 0;
    unsigned green = 0;
    unsigned blue = 0;
    unsigned alpha = 0;
    int used = 0;
    const std::string copy(text);
    // Accepts the text only if it is exactly nine characters and the four two-digit fields use all
    // of them. For example, "#FF800000" gives 1.0, 0.502, 0 and 0, so a channel of 0.5 does not
    // come back exactly.
    if (copy.size() != 9 || std::sscanf(copy.c_str(), "#%2x%2x%2x%2x%n", &red, &green, &blue, &alpha, &used) != 4 ||
        used != 9) {
        foundation::raiseError("UI", "not a colour: " + copy);
    }
    return uikit::UIColor::colorWithRed(red / 255.0, green / 255.0, blue / 255.0, alpha / 255.0);
}

} // namespace vantrel::ui
