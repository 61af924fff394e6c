/*
 * Shows one entry of a navigation list. Layout and teardown go through the shared menucell
 * helpers. UpdateView picks the icon and chevron from the entry's kind and count.
 */
#include "app/screens/NavigationItemTVCell.h"

#include "app/screens/MenuCellLook.h"
#include "app/bases/BaseTVCell.h"
#include "core/Text.h"
#include "platform/uikit/UIKit.h"

namespace vantrel::ui {

using namespace uikit;

namespace {
// Entry kinds: 0 shows the folder image and 1 shows the page image.
constexpr int kFolder = 0;
constexpr int kPage = 1;
} // namespace

NavigationItemTVCell::NavigationItemTVCell(runtime::NativeObject& native) : BaseTVCell(native) {}

void NavigationItemTVCell::Register(runtime::ClassRegistry& registry) {
    registry.registerClass(runtime::NativeClass(std::string(NativeName), std::string(BaseTVCellClass::NativeName))
                               .initAroundNative([](runtime::NativeObject& native) {
                                   return std::make_unique<NavigationItemTVCell>(native);
                               }));
}

void NavigationItemTVCell::SetupViews() {
    menucell::SetupViews(*this, containerView_, iconView_, titleLabel_);
}

std::vector<std::shared_ptr<NSLayoutConstraint>> NavigationItemTVCell::CreateConstraints() {
    return menucell::CreateConstraints(*containerView_, *iconView_, *titleLabel_, iconSize_);
}

void NavigationItemTVCell::UpdateView() {
    const core::EntryItemVM& item = *Item();
    titleLabel_->setText(core::TextOrEmpty(item.Title()));
    // A kind the app does not know keeps whatever icon the cell showed last.
    const int kind = item.Kind();
    if (kind == kFolder) {
        iconView_->setImage(UIImage::imageNamed(constants::FolderImage));
    } else if (kind == kPage) {
        iconView_->setImage(UIImage::imageNamed(constants::PageImage));
    }
    std::shared_ptr<UIImage> chevron;
    // For example, kind 0 with count 3 gets the folder icon and a chevron, and kind 1 with count 3
    // gets the page icon and no chevron. Any other kind with a count above zero keeps its old icon
    // but gets a chevron.
    if (kind != kPage && item.Count() > 0) {
        if (auto image = UIImage::imageNamed(constants::ChevronImage)) {
            // AlwaysOriginal draws the chevron in its own colours and ignores the tint; if the
            // image is missing, the row shows no chevron.
            chevron = image->imageWithRenderingMode(UIImageRenderingMode::AlwaysOriginal);
        }
    }
    menucell::SetAccessory(*this, std::move(chevron));
}

void NavigationItemTVCell::dispose() {
    menucell::ReleaseViews(containerView_, titleLabel_);
    BaseTVCell::dispose();
}

} // namespace vantrel::ui
