#pragma once

#include "app/AppConstants.h"
#include "app/screens/MenuTVCell.h"
#include "core/ChildItemVM.h"
#include "platform/runtime/ClassRegistry.h"

#include <string_view>

namespace vantrel::ui {

// One row of the main menu: the main-menu icon, the entry's title and, when
// its count is above zero, a chevron in the inherited tint.
class MainMenuTVCell : public MenuTVCell<core::ChildItemVM> {
public:
    static constexpr std::string_view Key = constants::MainMenuCellKey;
    static constexpr std::string_view NativeName = "Vantrel_UI_MainMenuTVCell";

    using MenuTVCell::MenuTVCell;

    // Exports nothing of its own: table views make its cells around native objects.
    static void Register(runtime::ClassRegistry& registry) { RegisterCellClass<MainMenuTVCell>(registry); }

protected:
    void SetupViews() override;
    void UpdateView() override;
};

} // namespace vantrel::ui
