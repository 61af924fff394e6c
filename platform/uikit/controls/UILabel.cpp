#include "platform/uikit/controls/UILabel.h"

#include "platform/uikit/drawing/TextLayout.h"

#include <cmath>

namespace vantrel::uikit {

UILabel::UILabel() : UILabel(CGRect{}) {}

UILabel::UILabel(CGRect frame) : UIView(frame) {
    setUserInteractionEnabled(false);
}

void UILabel::setText(std::string text) {
    text_ = std::move(text);
    invalidateIntrinsicContentSize();
}

void UILabel::setFont(UIFont font) {
    font_ = std::move(font);
    invalidateIntrinsicContentSize();
}

void UILabel::setNumberOfLines(int lines) {
    numberOfLines_ = lines;
    invalidateIntrinsicContentSize();
}

void UILabel::setLineBreakMode(NSLineBreakMode mode) {
    lineBreakMode_ = mode;
    invalidateIntrinsicContentSize();
}

void UILabel::setAttributedText(std::shared_ptr<const NSAttributedString> text) {
    attributedText_ = std::move(text);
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

std::unique_ptr<TextLayout> UILabel::layoutInBounds(CGRect bounds) const {
    TextLayout::Options options;
    options.width = bounds.width();
    options.maxHeight = bounds.height();
    options.numberOfLines = numberOfLines_;
    options.lineBreakMode = lineBreakMode_;
    options.alignment = textAlignment_;
    return std::make_unique<TextLayout>(shownText(), shownFont(), options);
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
    CGRect text = layoutInBounds(bounds)->textRect();
    return text.offsetBy(bounds.minX(), bounds.minY() + (bounds.height() - text.height()) / 2);
}

void UILabel::drawRect(cairo_t* context, CGRect bounds) {
    auto layout = layoutInBounds(bounds);
    if (layout->lineCount() == 0) {
        return;
    }
    UIColor color = textColor_;
    if (attributedText_ && attributedText_->attributes().foregroundColor) {
        color = *attributedText_->attributes().foregroundColor;
    }
    cairo_rectangle(context, bounds.minX(), bounds.minY(), bounds.width(), bounds.height());
    cairo_clip(context);
    layout->draw(context, {bounds.minX(), bounds.minY() + (bounds.height() - layout->size().height) / 2}, color);
}

} // namespace vantrel::uikit
