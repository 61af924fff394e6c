/*
 * Gives the main menu's section header its reuse key and native class name, and registers that
 * class with the runtime class registry.
 */
#pragma once

#include "app/AppConstants.h"
#include "app/screens/MenuSectionHeaderView.h"

#include <string_view>

namespace vantrel::ui {

// The section header class of the main menu.
class MainMenuSectionHeaderView : public MenuSectionHeaderView {
public:
    static constexpr std::string_view Key = constants::MainMenuHeaderKey;
    // The main menu's table registers its header class under this name and dequeues it by Key.
    static constexpr std::string_view NativeName = "Vantrel_UI_Views_MainMenuSectionHeaderView";

    using MenuSectionHeaderView::MenuSectionHeaderView;

    static void Register(runtime::ClassRegistry& registry) {
        RegisterHeaderClass<MainMenuSectionHeaderView>(registry, NativeName);
    }
};

} // namespace vantrel::ui
