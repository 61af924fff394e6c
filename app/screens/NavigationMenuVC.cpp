#include "app/screens/NavigationMenuVC.h"

#include "app/Dialogs.h"
#include "app/screens/NavigationMenuSectionHeaderView.h"
#include "core/NetworkContext.h"
#include "platform/uikit/UINavigationController.h"

namespace vantrel::ui {

using namespace uikit;

NavigationMenuVC::NavigationMenuVC(std::shared_ptr<core::NavigationMenuVM> viewModel)
    : MenuListVC(std::move(viewModel), UIActivityIndicatorViewStyle::Gray) {}

void NavigationMenuVC::viewDidLoad() {
    MenuListVC::viewDidLoad();
    TableView()->registerClassForHeaderFooterViewReuseIdentifier(
        [] { return std::make_shared<NavigationMenuSectionHeaderView>(); },
        std::string(NavigationMenuSectionHeaderView::Key));
    ViewModel()->LoadAsync().detach();
    SetupBackButton();
}

void NavigationMenuVC::SetupBackButton() {
    auto button = std::make_shared<UIButton>();
    button->addTarget([this](UIControl&) { BackButtonTapped(); }, UIControlEvents::TouchUpInside);
    auto item = std::make_shared<UIBarButtonItem>(button);
    item->setTintColor(AppTheme::AccentColor());
    navigationItem()->setBackBarButtonItem(item);
}

void NavigationMenuVC::BackButtonTapped() {
    if (UINavigationController* navigation = navigationController()) {
        navigation->popViewControllerAnimated(true);
    }
    TableView()->reloadData();
}

bool NavigationMenuVC::IsEmpty() const {
    return !ViewModel() || !ViewModel()->Items || ViewModel()->Items->empty();
}

void NavigationMenuVC::RowSelected(const foundation::NSIndexPath& indexPath) {
    if (!core::NetworkContext::IsConnected()) {
        Dialogs::ShowOfflineAlert();
    }
    const auto& items = ViewModel()->Items;
    if (!items || indexPath.row() >= static_cast<int>(items->size())) {
        return;
    }
    if (INavigationMenuListener* listener = Listener()) {
        listener->OnNavigationEntrySelected((*items)[static_cast<std::size_t>(indexPath.row())]->Entry);
    }
}

} // namespace vantrel::ui
