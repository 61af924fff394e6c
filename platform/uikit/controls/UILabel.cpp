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

const TextLayout& UILabel::layoutInBounds(CGRect bounds) const {
    if (layout_ && layoutSize_ == bounds.size) {
        return *layout_;
    }
    TextLayout::Options options;
    options.width = bounds.width();
    options.maxHeight = bounds.height();
    options.numberOfLines = numberOfLines_;
    options.lineBreakMode = lineBreakMode_;
    options.alignment = textAlignment_;
    layout_ = std::make_unique<TextLayout>(shownText(), shownFont(), options);
    layoutSize_ = bounds.size;
    return *layout_;
}

CGSize UILabel::intrinsicContentSize() const {
    TextLayout::Options options;
    options.numberOfLines = numberOfLines_;
    options.lineBreakMode = lineBreakMode_;
    if (numberOfLines_ != 1) {
        options.width = bounds().width();
    }
    CGSize size = TextLayout(shownText(), shownFont(), options).size();
    return {std::ceil(size.width), std::ceil(size.height)};
}

CGRect UILabel::textRectForBounds(CGRect bounds) const {
    CGRect text = layoutInBounds(bounds).textRect();
    return text.offsetBy(bounds.minX(), bounds.minY() + (bounds.height() - text.height()) / 2);
}

void UILabel::drawRect(GraphicsContext& context, CGRect bounds) {
    const TextLayout& layout = layoutInBounds(bounds);
    if (layout.lineCount() == 0) {
        return;
    }
    UIColor color = textColor_;
    if (attributedText_ && attributedText_->attributes().foregroundColor) {
        color = *attributedText_->attributes().foregroundColor;
    }
    context.clipToRect(bounds);
    context.drawText(layout, {bounds.minX(), bounds.minY() + (bounds.height() - layout.size().height) / 2}, color);
}

} // namespace vantrel::uikit
