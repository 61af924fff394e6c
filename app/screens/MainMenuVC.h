#pragma once

#include "app/screens/IMainMenuListener.h"
#include "app/screens/MainMenuTVCell.h"
#include "app/screens/MenuListVC.h"
#include "core/ChildItemVM.h"
#include "core/MainMenuVM.h"

#include <memory>

namespace vantrel::ui {

// The root of the side menu: the main menu's three fixed entries. It also
// gives the menu's navigation bar, shared by every level, its see-through look.
class MainMenuVC : public MenuListVC<core::MainMenuVM, MainMenuTVCell, core::ChildItemVM, IMainMenuListener> {
public:
    static constexpr std::string_view NativeName = "MainMenuVC";
    static void Register(runtime::ClassRegistry& registry) { RegisterList<MainMenuVC>(registry, NativeName); }

    explicit MainMenuVC(std::shared_ptr<core::MainMenuVM> viewModel);

    void viewDidLoad() override;

protected:
    void StyleNavigationBar() override;
    std::optional<uikit::UIColor> BackItemTint() const override { return AppTheme::AccentColor(); }
    bool IsEmpty() const override;

public:
    void RowSelected(const foundation::NSIndexPath& indexPath) override;
};

} // namespace vantrel::ui
