#pragma once

#include "platform/uikit/UIView.h"
#include "platform/uikit/drawing/NSAttributedString.h"
#include "platform/uikit/drawing/NSParagraphStyle.h"
#include "platform/uikit/drawing/TextLayout.h"
#include "platform/uikit/drawing/UIFont.h"

#include <memory>
#include <string>

namespace vantrel::uikit {

// A view that draws text: vertically centred in its bounds, aligned within
// its width, in as many lines as numberOfLines allows (0: as many as the text
// needs) and as fit in its height, clipped to its bounds. Touches pass through
// it unless user interaction is turned on.
class UILabel : public UIView {
public:
    UILabel();
    explicit UILabel(CGRect frame);
    ~UILabel() override;

    const std::string& text() const { return text_; }
    void setText(std::string text);
    // The system font of 17 points until set.
    const UIFont& font() const { return font_; }
    void setFont(UIFont font);
    // Black until set.
    const UIColor& textColor() const { return textColor_; }
    void setTextColor(UIColor color) {
        textColor_ = std::move(color);
        setNeedsDisplay();
    }
    // 1 until set.
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int lines);
    // Left until set.
    NSTextAlignment textAlignment() const { return textAlignment_; }
    void setTextAlignment(NSTextAlignment alignment);
    // Truncating the tail until set.
    NSLineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(NSLineBreakMode mode);

    // When set, its text is shown in place of text(), and its font and colour
    // override the label's own.
    const std::shared_ptr<const NSAttributedString>& attributedText() const { return attributedText_; }
    void setAttributedText(std::shared_ptr<const NSAttributedString> text);

    // The text's size, rounded up to whole points: on one line for a label of
    // one line or without a width yet, else wrapped at the current width.
    CGSize intrinsicContentSize() const override;
    // Where drawRect puts the text within the bounds.
    CGRect textRectForBounds(CGRect bounds) const;

    void drawRect(GraphicsContext& context, CGRect bounds) override;

private:
    const std::string& shownText() const;
    const UIFont& shownFont() const;
    // The text laid out in a box of the bounds' size; the last one is kept,
    // as shaping text again for each frame of an animation costs.
    const TextLayout& layoutInBounds(CGRect bounds) const;
    TextLayout::Options layoutOptions(CGFloat width) const;
    void textChanged();

    std::string text_;
    UIFont font_ = UIFont::systemFontOfSize(17);
    UIColor textColor_ = UIColor::blackColor();
    int numberOfLines_ = 1;
    NSTextAlignment textAlignment_ = NSTextAlignment::Left;
    NSLineBreakMode lineBreakMode_ = NSLineBreakMode::ByTruncatingTail;
    std::shared_ptr<const NSAttributedString> attributedText_;
    mutable std::shared_ptr<const TextLayout> layout_;
    mutable CGSize layoutSize_;
};

} // namespace vantrel::uikit
