/*
 * Builds and fills one main-menu row. Setup and constraints come from the shared menu-cell
 * helpers, which lay out the container, icon and title; setup then gives every row the same
 * main-menu icon. Each update writes the item's title and chooses the chevron accessory. The
 * runtime makes cells around native objects it already holds.
 */
#include "app/screens/MainMenuTVCell.h"

#include "app/screens/MenuCellLook.h"
#include "app/bases/BaseTVCell.h"
#include "core/Text.h"
#include "platform/uikit/UIKit.h"

namespace vantrel::ui {

using namespace uikit;

MainMenuTVCell::MainMenuTVCell(runtime::NativeObject& native) : BaseTVCell(native) {}

void MainMenuTVCell::Register(runtime::ClassRegistry& registry) {
    // Registered under its own native name with the base cell class as parent; each instance wraps
    // a native object it is given rather than making one.
    registry.registerClass(runtime::NativeClass(std::string(NativeName), std::string(BaseTVCellClass::NativeName))
                               .initAroundNative([](runtime::NativeObject& native) {
                                   return std::make_unique<MainMenuTVCell>(native);
                               }));
}

void MainMenuTVCell::SetupViews() {
    menucell::SetupViews(*this, containerView_, iconView_, titleLabel_);
    // The icon does not depend on the item, so it is set once here and never in UpdateView.
    iconView_->setImage(UIImage::imageNamed(constants::MainMenuIconImage));
}

std::vector<std::shared_ptr<NSLayoutConstraint>> MainMenuTVCell::CreateConstraints() {
    return menucell::CreateConstraints(*containerView_, *iconView_, *titleLabel_, iconSize_);
}

void MainMenuTVCell::UpdateView() {
    // Item() is dereferenced unchecked, so an item must be set before any update.
    const core::ChildItemVM& item = *Item();
    titleLabel_->setText(core::TextOrEmpty(item.Title()));
    // Left empty when the count is zero or the image is missing, and handed on as a null image.
    std::shared_ptr<UIImage> chevron;
    if (item.Count > 0) {
        if (auto image = UIImage::imageNamed(constants::ChevronImage)) {
            // Template rendering draws the chevron in the view's tint rather than the image's own
            // colours.
            chevron = image->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate);
        }
    }
    menucell::SetAccessory(*this, std::move(chevron));
}

void MainMenuTVCell::dispose() {
    // Only the container and title go to the release helper, ahead of the base cell's own
    // disposal.
    menucell::ReleaseViews(containerView_, titleLabel_);
    BaseTVCell::dispose();
}

} // namespace vantrel::ui
