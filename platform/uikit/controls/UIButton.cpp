/*
 * Implements a button from a label and an image view, storing title, colour, attributed title,
 * image and background per control state in maps. Every setter stores its value and then
 * refreshes. updateContent copies only the Normal state's values into the subviews and asks for
 * layout, layoutSubviews places them, and drawRect paints the Normal background image.
 */
#include "platform/uikit/controls/UIButton.h"

#include <algorithm>

namespace vantrel::uikit {

UIButton::UIButton() : UIButton(CGRect{}) {}

UIButton::UIButton(CGRect frame)
    : UIControl(frame), titleLabel_(std::make_shared<UILabel>()), imageView_(std::make_shared<UIImageView>()) {
    titleLabel_->setFont(UIFont::systemFontOfSize(16));
    titleLabel_->setTextAlignment(NSTextAlignment::Center);
    titleLabel_->setLineBreakMode(NSLineBreakMode::ByTruncatingMiddle);
    imageView_->setContentMode(UIViewContentMode::ScaleAspectFit);
    updateContent();
    addSubview(imageView_);
    addSubview(titleLabel_);
}

// A state's entry wins only when present and non-empty; otherwise Normal's entry is used even if
// empty, else a default value, so a state set to nullopt or null falls back to Normal.
template <class T>
T UIButton::forState(const PerState<T>& looks, UIControlState state) {
    if (auto found = looks.find(state); found != looks.end() && found->second) {
        return found->second;
    }
    if (auto normal = looks.find(UIControlState::Normal); normal != looks.end()) {
        return normal->second;
    }
    return T{};
}

void UIButton::setTitle(std::optional<std::string> title, UIControlState state) {
    titles_[state] = std::move(title);
    updateContent();
}

std::optional<std::string> UIButton::titleForState(UIControlState state) const {
    return forState(titles_, state);
}

void UIButton::setTitleColor(std::optional<UIColor> color, UIControlState state) {
    titleColors_[state] = std::move(color);
    updateContent();
}

std::optional<UIColor> UIButton::titleColorForState(UIControlState state) const {
    return forState(titleColors_, state);
}

void UIButton::setAttributedTitle(std::shared_ptr<const NSAttributedString> title, UIControlState state) {
    attributedTitles_[state] = std::move(title);
    updateContent();
}

std::shared_ptr<const NSAttributedString> UIButton::attributedTitleForState(UIControlState state) const {
    return forState(attributedTitles_, state);
}

void UIButton::setImage(std::shared_ptr<UIImage> image, UIControlState state) {
    images_[state] = std::move(image);
    updateContent();
}

std::shared_ptr<UIImage> UIButton::imageForState(UIControlState state) const {
    return forState(images_, state);
}

void UIButton::setBackgroundImage(std::shared_ptr<UIImage> image, UIControlState state) {
    backgroundImages_[state] = std::move(image);
    setNeedsDisplay();
}

std::shared_ptr<UIImage> UIButton::backgroundImageForState(UIControlState state) const {
    return forState(backgroundImages_, state);
}

void UIButton::setImageEdgeInsets(UIEdgeInsets insets) {
    imageEdgeInsets_ = insets;
    setNeedsLayout();
}

void UIButton::updateContent() {
    constexpr auto normal = UIControlState::Normal;
    titleLabel_->setAttributedText(attributedTitleForState(normal));
    titleLabel_->setText(titleForState(normal).value_or(""));
    // White when no Normal colour has been set.
    titleLabel_->setTextColor(titleColorForState(normal).value_or(UIColor::whiteColor()));
    // When an attributed title exists, its string alone decides whether the label hides, whatever
    // the plain title holds.
    titleLabel_->setHidden(titleLabel_->attributedText() ? titleLabel_->attributedText()->string().empty()
                                                          : titleLabel_->text().empty());
    auto image = imageForState(normal);
    imageView_->setImage(image);
    imageView_->setHidden(!image);
    setNeedsLayout();
}

void UIButton::layoutSubviews() {
    UIControl::layoutSubviews();
    CGRect content = bounds();
    // The insets shrink only the image's area; the title keeps the full bounds.
    CGRect imageArea = UIEdgeInsetsInsetRect(content, imageEdgeInsets_);
    bool hasTitle = !titleLabel_->isHidden();
    bool hasImage = !imageView_->isHidden();
    if (!hasImage) {
        titleLabel_->setFrame(content);
        return;
    }
    if (!hasTitle) {
        imageView_->setFrame(imageArea);
        return;
    }
    // Both: the image as tall as its area allows, left of the title, the two
    // centred together.
    CGSize picture = imageView_->image()->size();
    // The width keeps the image's aspect ratio: a 60x40 image in an area 30 high gets 45; a
    // zero-height image gets 0.
    CGFloat imageWidth = picture.height > 0 ? imageArea.height() * picture.width / picture.height : 0;
    // Never wider than the inset area, and 0 when the insets leave a negative width.
    imageWidth = std::clamp(imageWidth, 0.0, std::max(imageArea.width(), 0.0));
    CGFloat titleWidth = std::min(titleLabel_->intrinsicContentSize().width, content.width() - imageWidth);
    // For bounds 200 wide at x 0, an image 45 wide and a title 80 wide, left is 100 - 62.5 = 37.5,
    // so the title starts at 82.5.
    CGFloat left = content.midX() - (imageWidth + titleWidth) / 2;
    imageView_->setFrame({left, imageArea.minY(), imageWidth, imageArea.height()});
    titleLabel_->setFrame({left + imageWidth, content.minY(), titleWidth, content.height()});
}

void UIButton::drawRect(cairo_t* context, CGRect bounds) {
    if (auto background = backgroundImageForState(UIControlState::Normal)) {
        // Drawn with the button's tint colour.
        background->drawInRect(context, bounds, tintColor());
    }
}

} // namespace vantrel::uikit
