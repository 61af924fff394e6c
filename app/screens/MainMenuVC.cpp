/*
 * Runs the root list of the side menu. The constructor titles it and asks the base list for a
 * large white busy indicator. Loading registers the section header class with the table, and the
 * navigation bar is made see-through. A tapped row is looked up in the view model's items, and its
 * entry goes to the listener.
 */
#include "app/screens/MainMenuVC.h"

#include "app/screens/MainMenuSectionHeaderView.h"
#include "platform/uikit/UIKit.h"

namespace vantrel::ui {

using namespace uikit;

MainMenuVC::MainMenuVC(std::shared_ptr<core::MainMenuVM> viewModel)
    : MenuListVC(std::move(viewModel), UIActivityIndicatorViewStyle::WhiteLarge) {
    setTitle(std::string(constants::MainMenuTitle));
}

void MainMenuVC::viewDidLoad() {
    MenuListVC::viewDidLoad();
    // Done after the base load, once TableView() can be used; headers are made from the native
    // class and reused by Key.
    TableView()->registerClassForHeaderFooterViewReuseIdentifier(
        std::string(MainMenuSectionHeaderView::NativeName), std::string(MainMenuSectionHeaderView::Key));
}

void MainMenuVC::StyleNavigationBar() {
    UINavigationController* navigation = navigationController();
    if (!navigation) {
        return;
    }
    const std::shared_ptr<UINavigationBar>& bar = navigation->navigationBar();
    // Empty background and shadow images remove the bar's own backdrop and bottom line; the clear
    // colours then let the screen behind show.
    bar->setBackgroundImage(std::make_shared<UIImage>(), UIBarMetrics::Default);
    navigation->view()->setBackgroundColor(UIColor::clearColor());
    bar->setBackgroundColor(UIColor::clearColor());
    bar->setShadowImage(std::make_shared<UIImage>());
}

bool MainMenuVC::IsEmpty() const {
    // A missing view model or a missing item list counts as empty; a present but empty list does
    // not.
    return !ViewModel() || !ViewModel()->Items;
}

void MainMenuVC::RowSelected(const foundation::NSIndexPath& indexPath) {
    const auto& items = ViewModel()->Items;
    // The row is checked against the current item count, so a tap on a row the list no longer has
    // is dropped.
    if (!items || indexPath.row() >= static_cast<int>(items->size())) {
        return;
    }
    // Without a listener, the choice is dropped.
    if (IMainMenuListener* listener = Listener()) {
        listener->OnMainMenuEntrySelected((*items)[static_cast<std::size_t>(indexPath.row())]->Entry);
    }
}

} // namespace vantrel::ui
