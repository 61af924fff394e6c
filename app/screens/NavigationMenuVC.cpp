/*
 * Runs one navigation level. On load it registers the header class, starts loading the entries and
 * installs the back button. A tapped row hands its entry to the listener.
 */
#include "app/screens/NavigationMenuVC.h"

#include "app/dialogs/Dialogs.h"
#include "app/screens/NavigationMenuSectionHeaderView.h"
#include "core/NetworkContext.h"
#include "platform/uikit/UIKit.h"

namespace vantrel::ui {

using namespace uikit;

namespace {
constexpr std::string_view kBackChevron = "\u2039";
constexpr CGFloat kBackChevronFontSize = 30;
} // namespace

NavigationMenuVC::NavigationMenuVC(std::shared_ptr<core::NavigationMenuVM> viewModel)
    : MenuListVC(std::move(viewModel), UIActivityIndicatorViewStyle::Gray) {}

void NavigationMenuVC::viewDidLoad() {
    MenuListVC::viewDidLoad();
    TableView()->registerClassForHeaderFooterViewReuseIdentifier(
        std::string(NavigationMenuSectionHeaderView::NativeName), std::string(NavigationMenuSectionHeaderView::Key));
    // Detached, so the view does not wait for the load to finish.
    ViewModel()->LoadAsync().detach();
    SetupBackButton();
}

void NavigationMenuVC::SetupBackButton() {
    // The bar shows a custom back view as it is: the chevron lets the user see it.
    auto button = std::make_shared<UIButton>();
    button->setTitle(std::string(kBackChevron));
    button->setTitleColor(AppTheme::AccentColor());
    button->titleLabel().setFont(UIFont::systemFontOfSize(kBackChevronFontSize));
    button->addTarget([this](UIControl&) { BackButtonTapped(); }, UIControlEvents::TouchUpInside);
    auto item = std::make_shared<UIBarButtonItem>(button);
    item->setTintColor(AppTheme::AccentColor());
    // Set as this screen's back item, which UIKit shows on a screen pushed above it.
    navigationItem()->setBackBarButtonItem(item);
}

void NavigationMenuVC::BackButtonTapped() {
    if (UINavigationController* navigation = navigationController()) {
        navigation->popViewControllerAnimated(true);
    }
    // Reloaded after the pop so that the rows are redrawn.
    TableView()->reloadData();
}

bool NavigationMenuVC::IsEmpty() const {
    // Empty when there is no view model, no item list yet, or an item list with no entries.
    return !ViewModel() || !ViewModel()->Items || ViewModel()->Items->empty();
}

void NavigationMenuVC::RowSelected(const foundation::NSIndexPath& indexPath) {
    // The alert does not stop the selection: the row is still handed on.
    if (!core::NetworkContext::IsConnected()) {
        Dialogs::ShowOfflineAlert();
    }
    const auto& items = ViewModel()->Items;
    // A row past the end of the list, or a missing list, is ignored.
    if (!items || indexPath.row() >= static_cast<int>(items->size())) {
        return;
    }
    if (INavigationMenuListener* listener = Listener()) {
        listener->OnNavigationEntrySelected((*items)[static_cast<std::size_t>(indexPath.row())]->Entry);
    }
}

} // namespace vantrel::ui
