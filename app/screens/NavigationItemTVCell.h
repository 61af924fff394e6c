#pragma once

#include "app/AppConstants.h"
#include "app/screens/MenuTVCell.h"
#include "core/EntryItemVM.h"
#include "platform/runtime/ClassRegistry.h"

#include <string_view>

namespace vantrel::ui {

// One row of a navigation list: a folder or page icon by the entry's kind,
// its title and, for a non-page whose count is above zero, a chevron.
class NavigationItemTVCell : public MenuTVCell<core::EntryItemVM> {
public:
    static constexpr std::string_view Key = constants::NavigationItemCellKey;
    static constexpr std::string_view NativeName = "Vantrel_UI_NavigationItemTVCell";

    using MenuTVCell::MenuTVCell;

    // Exports nothing of its own: table views make its cells around native objects.
    static void Register(runtime::ClassRegistry& registry) { RegisterCellClass<NavigationItemTVCell>(registry); }

protected:
    void UpdateView() override;
};

} // namespace vantrel::ui
