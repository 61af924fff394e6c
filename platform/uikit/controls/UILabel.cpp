/*
 * Lays out and draws a label's text, using the attributed text, its font and its colour in place
 * of the plain ones when set. Setters that can change line breaks drop the kept layout and
 * invalidate the intrinsic size. Alignment changes no size, so it only drops the layout and
 * redraws. layoutInBounds keeps one layout for the last bounds size, shared by drawRect and
 * textRectForBounds. intrinsicContentSize measures afresh and leaves that kept layout alone.
 */
#include "platform/uikit/controls/UILabel.h"

#include "platform/uikit/drawing/GraphicsContext.h"
#include "platform/uikit/drawing/TextLayout.h"

#include <cmath>

namespace vantrel::uikit {

UILabel::UILabel() : UILabel(CGRect{}) {}

UILabel::UILabel(CGRect frame) : UIView(frame) {
    setUserInteractionEnabled(false);
}

UILabel::~UILabel() = default;

void UILabel::setTextAlignment(NSTextAlignment alignment) {
    textAlignment_ = alignment;
    layout_.reset();
    setNeedsDisplay();
}

void UILabel::setText(std::string text) {
    text_ = std::move(text);
    textChanged();
}

void UILabel::setFont(UIFont font) {
    font_ = std::move(font);
    textChanged();
}

void UILabel::setNumberOfLines(int lines) {
    numberOfLines_ = lines;
    textChanged();
}

void UILabel::setLineBreakMode(NSLineBreakMode mode) {
    lineBreakMode_ = mode;
    textChanged();
}

void UILabel::setAttributedText(std::shared_ptr<const NSAttributedString> text) {
    attributedText_ = std::move(text);
    textChanged();
}

void UILabel::textChanged() {
    layout_.reset();
    invalidateIntrinsicContentSize();
}

const std::string& UILabel::shownText() const {
    return attributedText_ ? attributedText_->string() : text_;
}

const UIFont& UILabel::shownFont() const {
    if (attributedText_ && attributedText_->attributes().font) {
        return *attributedText_->attributes().font;
    }
    return font_;
}

TextLayout::Options UILabel::layoutOptions(CGFloat width) const {
    TextLayout::Options options;
    options.width = width;
    options.numberOfLines = numberOfLines_;
    options.lineBreakMode = lineBreakMode_;
    options.alignment = textAlignment_;
    return options;
}

const TextLayout& UILabel::layoutInBounds(CGRect bounds) const {
    // The kept layout serves only the same size; textChanged and setTextAlignment reset layout_ so
    // the next call builds a new one.
    if (layout_ && layoutSize_ == bounds.size) {
        return *layout_;
    }
    // The lines measured for the width serve as long as they all fit.
    TextLayout::Options options = layoutOptions(bounds.width());
    auto layout = TextLayout::shared(shownText(), shownFont(), options);
    // When the lines are taller than the box, the text is laid out again capped at the box's
    // height. For example, three 20-point lines in a 44-point box are redone with maxHeight 44.
    if (layout->size().height > bounds.height()) {
        options.maxHeight = bounds.height();
        layout = TextLayout::shared(shownText(), shownFont(), options);
    }
    layout_ = std::move(layout);
    layoutSize_ = bounds.size;
    return *layout_;
}

CGSize UILabel::intrinsicContentSize() const {
    // A one-line label is measured at width 0, as one with no width yet is; other labels wrap at
    // the current bounds width.
    TextLayout::Options options = layoutOptions(numberOfLines_ != 1 ? bounds().width() : 0);
    options.alignment = NSTextAlignment::Left;
    CGSize size = TextLayout::shared(shownText(), shownFont(), options)->size();
    // Rounded up so the text is never clipped by a fraction of a point: 52.3 by 20.1 becomes 53 by
    // 21.
    return {std::ceil(size.width), std::ceil(size.height)};
}

CGRect UILabel::textRectForBounds(CGRect bounds) const {
    CGRect text = layoutInBounds(bounds).textRect();
    // Centres the text vertically: text 20 high in bounds 44 high starts 12 points below minY.
    return text.offsetBy(bounds.minX(), bounds.minY() + (bounds.height() - text.height()) / 2);
}

void UILabel::drawRect(GraphicsContext& context, CGRect bounds) {
    // While an animation resizes the label, its text stays laid out for the
    // size it is going to, as at rest there: the lines are not broken again
    // for each frame.
    const TextLayout& layout = layoutInBounds({bounds.origin, this->bounds().size});
    // With no lines there is nothing to draw, and the clip is skipped as well.
    if (layout.lineCount() == 0) {
        return;
    }
    // The attributed text's foreground colour wins over textColor_, as its font wins over font_ in
    // shownFont.
    UIColor color = textColor_;
    if (attributedText_ && attributedText_->attributes().foregroundColor) {
        color = *attributedText_->attributes().foregroundColor;
    }
    context.clipToRect(bounds);
    context.drawText(layout, {bounds.minX(), bounds.minY() + (bounds.height() - layout.size().height) / 2}, color);
}

} // namespace vantrel::uikit
