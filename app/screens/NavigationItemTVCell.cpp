#include "app/screens/NavigationItemTVCell.h"

namespace vantrel::ui {

using namespace uikit;

namespace {
constexpr int kFolder = 0;
constexpr int kPage = 1;
} // namespace

void NavigationItemTVCell::UpdateView() {
    const core::EntryItemVM& item = *Item();
    // A kind the app does not know keeps whatever icon the cell showed last.
    const int kind = item.Kind();
    if (kind == kFolder) {
        IconView()->setImage(UIImage::imageNamed(constants::FolderImage));
    } else if (kind == kPage) {
        IconView()->setImage(UIImage::imageNamed(constants::PageImage));
    }
    ShowTitleAndChevron(item.Title(), kind != kPage && item.Count() > 0, UIImageRenderingMode::AlwaysOriginal);
}

} // namespace vantrel::ui
