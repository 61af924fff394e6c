#pragma once

#include "app/screens/INavigationMenuListener.h"
#include "app/screens/MenuListVC.h"
#include "app/screens/NavigationItemTVCell.h"
#include "core/EntryItemVM.h"
#include "core/NavigationMenuVM.h"

#include <memory>

namespace vantrel::ui {

// One level of folders and pages below the main menu, loaded from the server
// when its view loads; its back button pops it off the menu's stack.
class NavigationMenuVC
    : public MenuListVC<core::NavigationMenuVM, NavigationItemTVCell, core::EntryItemVM, INavigationMenuListener> {
public:
    static constexpr std::string_view NativeName = "NavigationMenuVC";
    static void Register(runtime::ClassRegistry& registry) { RegisterList<NavigationMenuVC>(registry, NativeName); }

    explicit NavigationMenuVC(std::shared_ptr<core::NavigationMenuVM> viewModel);

    void viewDidLoad() override;

    void SetupBackButton();
    void BackButtonTapped();

protected:
    bool IsEmpty() const override;

public:
    void RowSelected(const foundation::NSIndexPath& indexPath) override;
};

} // namespace vantrel::ui
