/*
 * Gives the navigation lists' header its own native class name and reuse key, and registers it
 * with the inherited colour text accessors.
 */
#pragma once

#include "app/AppConstants.h"
#include "app/screens/MenuSectionHeaderView.h"

#include <string_view>

namespace vantrel::ui {

// The section header class of the navigation lists.
class NavigationMenuSectionHeaderView : public MenuSectionHeaderView {
public:
    // NavigationMenuVC registers the header class under this reuse identifier.
    static constexpr std::string_view Key = constants::NavigationMenuHeaderKey;
    static constexpr std::string_view NativeName = "Vantrel_UI_NavigationMenuSectionHeaderView";

    using MenuSectionHeaderView::MenuSectionHeaderView;

    static void Register(runtime::ClassRegistry& registry) {
        RegisterHeaderClass<NavigationMenuSectionHeaderView>(registry, NativeName);
    }
};

} // namespace vantrel::ui
