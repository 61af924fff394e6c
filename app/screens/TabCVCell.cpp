/*
 * Draws one tab. SetupViews builds the title and a square close button inside the container, and
 * CreateConstraints places them. UpdateView sets the title and switches between the selected and
 * plain look according to isSelected. Close passes the tab's item to the listener, if one is set.
 */
#include "app/screens/TabCVCell.h"

#include "app/AppTheme.h"
#include "core/Text.h"

namespace vantrel::ui {

using namespace uikit;

void TabCVCell::SetupViews() {
    // Edge insets run top, left, bottom, right, so this is 5 points on the left only.
    Insets = {0, 5, 0, 0};
    setBackgroundColor(AppTheme::BoxColor());
    containerView_->setTranslatesAutoresizingMaskIntoConstraints(false);

    titleLabel_->setTranslatesAutoresizingMaskIntoConstraints(false);
    titleLabel_->setTextColor(AppTheme::ItemTextColor());
    titleLabel_->setLineBreakMode(NSLineBreakMode::ByWordWrapping);
    // Zero lines means no limit: long titles wrap by word, centred, within the container's height.
    titleLabel_->setNumberOfLines(0);
    titleLabel_->setTextAlignment(NSTextAlignment::Center);
    titleLabel_->setFont(UIFont::systemFontOfSize(kTitleFontSize));

    closeButton_->setTranslatesAutoresizingMaskIntoConstraints(false);
    closeButton_->setImage(UIImage::imageNamed(constants::TabCloseImage), UIControlState::Normal);
    // Shrinks the image by 10 points on each side, so a 40-point tab shows it in a 20-point
    // square.
    closeButton_->setImageEdgeInsets({10, 10, 10, 10});
    closeButton_->addTarget([this](UIControl&) { Close(); }, UIControlEvents::TouchUpInside);

    containerView_->addSubview(titleLabel_);
    containerView_->addSubview(closeButton_);
}

Constraints TabCVCell::CreateConstraints() {
    // The button is as tall as the container and as wide as it is tall, at the container's
    // trailing edge. The title fills the rest, starting 5 points in from the leading edge.
    return {
        titleLabel_->topAnchor().constraintEqualToAnchor(containerView_->topAnchor()),
        titleLabel_->bottomAnchor().constraintEqualToAnchor(containerView_->bottomAnchor()),
        titleLabel_->leadingAnchor().constraintEqualToAnchor(containerView_->leadingAnchor(), 5),
        titleLabel_->trailingAnchor().constraintEqualToAnchor(closeButton_->leadingAnchor()),
        closeButton_->centerYAnchor().constraintEqualToAnchor(containerView_->centerYAnchor()),
        closeButton_->heightAnchor().constraintEqualToAnchor(containerView_->heightAnchor()),
        closeButton_->widthAnchor().constraintEqualToAnchor(closeButton_->heightAnchor()),
        closeButton_->trailingAnchor().constraintEqualToAnchor(containerView_->trailingAnchor()),
    };
}

void TabCVCell::UpdateView() {
    titleLabel_->setText(core::TextOrEmpty(Item()->Title));
    // Only the background moves; the title colour and the image change at once.
    UIView::animateWithDuration(kLookAnimationDuration, [this] {
        // Selected tabs get the accent background, foreground text and the menu-open image on the
        // button. Other tabs get the close image, alternate text and the box background set in
        // SetupViews.
        if (isSelected()) {
            titleLabel_->setTextColor(AppTheme::ForegroundColor());
            setBackgroundColor(AppTheme::AccentColor());
            closeButton_->setImage(UIImage::imageNamed(constants::MenuOpenImage), UIControlState::Normal);
        } else {
            closeButton_->setImage(UIImage::imageNamed(constants::TabCloseImage), UIControlState::Normal);
            titleLabel_->setTextColor(AppTheme::AlternateTextColor());
            setBackgroundColor(AppTheme::BoxColor());
        }
    });
}

void TabCVCell::Close() {
    // With no listener set, the tap does nothing.
    if (listener_) {
        listener_->CloseTab(Item());
    }
}

void TabCVCell::Register(runtime::ClassRegistry& registry) {
    // Registers both a plain constructor and one that wraps a native object.
    registry.registerClass(runtime::NativeClass(std::string(NativeName), std::string(BaseCVCellClass::NativeName))
                               .init([] { return std::make_unique<TabCVCell>(); })
                               .initAroundNative([](runtime::NativeObject& native) {
                                   return std::make_unique<TabCVCell>(native);
                               }));
}

} // namespace vantrel::ui
