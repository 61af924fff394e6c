#pragma once

#include "platform/uikit/CGGeometry.h"

#include <string>
#include <utility>

namespace vantrel::uikit {

// A font as a family and a size. The system font is Inter; its size in points
// is the size of its em square in the drawing's user space, so text scales
// with the screen like everything else. A value, like UIColor.
class UIFont {
public:
    static UIFont systemFontOfSize(CGFloat size) { return UIFont("Inter", size); }
    // The system font's semi-bold weight, for titles.
    static UIFont boldSystemFontOfSize(CGFloat size) { return UIFont("Inter Semi Bold", size); }

    const std::string& familyName() const { return familyName_; }
    CGFloat pointSize() const { return pointSize_; }

    // The height of one line of text in this font, as labels lay it out and
    // the measuring functions count it.
    CGFloat lineHeight() const;

    friend bool operator==(const UIFont&, const UIFont&) = default;

private:
    UIFont(std::string familyName, CGFloat pointSize) : familyName_(std::move(familyName)), pointSize_(pointSize) {}

    std::string familyName_;
    CGFloat pointSize_;
};

} // namespace vantrel::uikit
