/*
 * Holds the ordered list of the app's native classes and registers them into UIKit's shared class
 * registry. Entries builds the list once, on its first call. RegisterAll walks the list in order,
 * so each superclass is registered before its subclasses. Make in the header calls RegisterAll
 * before it adopts a new object.
 */
#include "app/AppClasses.h"

#include "app/AppDelegate.h"
#include "app/bases/BaseCVCell.h"
#include "app/bases/BaseCollectionVC.h"
#include "app/bases/BaseTVCell.h"
#include "app/bases/BaseTableVC.h"
#include "app/bases/BaseVC.h"
#include "app/screens/AuthorizationVC.h"
#include "app/bases/BaseTabsVC.h"
#include "app/screens/DashboardVC.h"
#include "app/screens/MainMenuSectionHeaderView.h"
#include "app/screens/MainVC.h"
#include "app/screens/MainMenuTVCell.h"
#include "app/screens/MainMenuVC.h"
#include "app/screens/MenuNavigationController.h"
#include "app/screens/ModalFullscreenVC.h"
#include "app/screens/NavigationItemTVCell.h"
#include "app/screens/NavigationMenuSectionHeaderView.h"
#include "app/screens/NavigationMenuVC.h"
#include "app/screens/TabCVCell.h"
#include "app/screens/TabsVC.h"
#include "app/screens/WelcomeWindowVC.h"

namespace vantrel::ui {

namespace {

// T must supply a NativeName and a static Register that takes the registry; the address of that
// static function fits Entry's plain function pointer.
template <class T>
AppClasses::Entry entry() {
    return {T::NativeName, &T::Register};
}

} // namespace

const std::vector<AppClasses::Entry>& AppClasses::Entries() {
    static const std::vector<Entry> entries{
        entry<AppDelegate>(),
        entry<BaseVCClass>(),
        entry<MainVC>(),
        entry<BaseTVCellClass>(),
        entry<NavigationItemTVCell>(),
        entry<MainMenuTVCell>(),
        entry<NavigationMenuSectionHeaderView>(),
        entry<BaseCVCellClass>(),
        entry<TabCVCell>(),
        entry<BaseCollectionVCClass>(),
        entry<BaseTableVCClass>(),
        entry<MenuNavigationController>(),
        entry<ModalFullscreenVC>(),
        entry<BaseTabsVCClass>(),
        entry<TabsVC>(),
        entry<MainMenuSectionHeaderView>(),
        entry<DashboardVC>(),
        entry<MainMenuVC>(),
        entry<NavigationMenuVC>(),
        entry<AuthorizationVC>(),
        entry<WelcomeWindowVC>(),
    };
    return entries;
}

void AppClasses::RegisterAll() {
    // A function-local static runs its initializer once, even across threads; if a Register
    // throws, the static stays unset and the next call walks the list again from the start.
    static const bool registered = [] {
        runtime::ClassRegistry& registry = uikit::UIKitClasses::registry();
        for (const Entry& entry : Entries()) {
            entry.registerInto(registry);
        }
        return true;
    }();
    (void)registered;
}

} // namespace vantrel::ui
