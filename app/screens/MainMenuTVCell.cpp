#include "app/screens/MainMenuTVCell.h"

namespace vantrel::ui {

using namespace uikit;

void MainMenuTVCell::SetupViews() {
    MenuTVCell::SetupViews();
    IconView()->setImage(UIImage::imageNamed(constants::MainMenuIconImage));
}

void MainMenuTVCell::UpdateView() {
    const core::ChildItemVM& item = *Item();
    ShowTitleAndChevron(item.Title(), item.Count > 0, UIImageRenderingMode::AlwaysTemplate);
}

} // namespace vantrel::ui
