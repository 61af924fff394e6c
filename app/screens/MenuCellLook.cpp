/*
 * Builds the shared look of a menu table cell. SetupViews colours the cell, styles the icon and
 * title, and nests them in the container under the cell's content view. CreateConstraints then
 * lays out those views, which UIKit can activate only once they share that hierarchy. SetAccessory
 * and ReleaseViews handle the accessory and teardown.
 */
#include "app/screens/MenuCellLook.h"

#include "app/AppTheme.h"
#include "platform/uikit/UIKit.h"

namespace vantrel::ui::menucell {

using namespace uikit;

void SetupViews(UITableViewCell& cell, const std::shared_ptr<UIView>& container,
                const std::shared_ptr<UIImageView>& icon, const std::shared_ptr<UILabel>& title) {
    cell.contentView()->setBackgroundColor(AppTheme::MenuBackground());
    auto selected = std::make_shared<UIView>();
    selected->setBackgroundColor(AppTheme::AccentColor());
    // A fresh view on each call, since a view has only one superview and cells cannot share one.
    cell.setSelectedBackgroundView(selected);
    cell.setBackgroundColor(AppTheme::MenuBackground());

    // Off for all three views, so autoresizing constraints cannot fight those from
    // CreateConstraints.
    container->setTranslatesAutoresizingMaskIntoConstraints(false);
    icon->setTranslatesAutoresizingMaskIntoConstraints(false);
    icon->setContentMode(UIViewContentMode::ScaleAspectFit);
    title->setTranslatesAutoresizingMaskIntoConstraints(false);
    title->setTextColor(AppTheme::ItemTextColor());
    // Zero lines means no limit, so with word wrapping a long title makes the label taller instead
    // of being cut.
    title->setNumberOfLines(0);
    title->setLineBreakMode(NSLineBreakMode::ByWordWrapping);
    title->setFont(UIFont::systemFontOfSize(kTitleFontSize));

    cell.contentView()->addSubview(container);
    container->addSubview(icon);
    container->addSubview(title);
}

std::vector<std::shared_ptr<NSLayoutConstraint>> CreateConstraints(UIView& container, UIImageView& icon,
                                                                   UILabel& title, int iconSize) {
    // The title has no width of its own: in a 220-point container with a 24-point icon it gets 220
    // − 24 − 10 = 186.
    return {
        icon.leadingAnchor().constraintEqualToAnchor(container.leadingAnchor()),
        icon.centerYAnchor().constraintEqualToAnchor(container.centerYAnchor()),
        icon.widthAnchor().constraintEqualToConstant(iconSize),
        icon.heightAnchor().constraintEqualToConstant(iconSize),
        title.centerYAnchor().constraintEqualToAnchor(container.centerYAnchor()),
        title.leadingAnchor().constraintEqualToAnchor(icon.trailingAnchor(), kTitleGap),
        title.trailingAnchor().constraintEqualToAnchor(container.trailingAnchor()),
    };
}

void SetAccessory(UITableViewCell& cell, std::shared_ptr<UIImage> image) {
    auto accessory = std::make_shared<UIImageView>(CGRect{0, 0, kAccessorySide, kAccessorySide});
    accessory->setImage(std::move(image));
    cell.setAccessoryView(accessory);
    // Set first, then checked: at a cell width of 80 the accessory is removed, but at exactly 100
    // it stays, since the test is strict.
    if (cell.frame().size.width < kAccessoryMinimumWidth) {
        cell.setAccessoryView(nullptr);
    }
}

// Each pointer is taken by reference and nulled after disposal, so a second call skips both.
void ReleaseViews(std::shared_ptr<UIView>& container, std::shared_ptr<UILabel>& title) {
    if (container) {
        container->dispose();
        container = nullptr;
    }
    if (title) {
        title->dispose();
        title = nullptr;
    }
}

} // namespace vantrel::ui::menucell
