#pragma once

#include "app/dialogs/DialogTexts.h"

#include <string_view>

// Texts of the application shell and screens. The dashboard's script texts
// are shared with the demo portal's pages in tools/, which include this header.
namespace vantrel::ui::constants {

// The user script injected at document start into every frame of a dashboard
// page; its one placeholder receives the page context as compact JSON.
inline constexpr std::string_view PageContextScriptFormat = "window.vantrelPageContext = {0};";
// Evaluated after every finished navigation of a dashboard page: marks the
// page loaded, "ready" when the dashboard has marked itself drawn.
inline constexpr std::string_view PostLoadScript =
    "(function () { var root = document.documentElement;"
    " root.setAttribute('data-vantrel-loaded',"
    " root.getAttribute('data-dashboard-ready') === 'true' ? 'ready' : 'loaded');"
    " return root.getAttribute('data-vantrel-loaded'); })();";

// Login screen: its alerts, title, button and the captions above its fields.
inline constexpr std::string_view EmptyFieldsMessage = "Enter the server, your login and your password.";
inline constexpr std::string_view SignInFailedMessage =
    "Could not sign in. Check the server address, your login and your password.";
inline constexpr std::string_view LoginTitle = "Sign in to your portal";
inline constexpr std::string_view LoginButtonTitle = "Sign in";
inline constexpr std::string_view ProtocolCaption = "Protocol";
inline constexpr std::string_view ServerCaption = "Server";
inline constexpr std::string_view ServerSuffixACaption = "API";
inline constexpr std::string_view ServerSuffixBCaption = "Pages";
inline constexpr std::string_view LoginCaption = "Login";
inline constexpr std::string_view PasswordCaption = "Password";

// Welcome screen: the greeting, the same at every hour.
inline constexpr std::string_view GreetingText = "Welcome to Vantrel";

// Bundle pictures, by name (resources/).
inline constexpr std::string_view LogoImage = "logo";
inline constexpr std::string_view LoginBackgroundImage = "login-background";
inline constexpr std::string_view PasswordToggleImage = "eye";
inline constexpr std::string_view ProtocolArrowImage = "arrow-down";
inline constexpr std::string_view MorningImage = "welcome-morning";
inline constexpr std::string_view DayImage = "welcome-day";
inline constexpr std::string_view EveningImage = "welcome-evening";
inline constexpr std::string_view NightImage = "welcome-night";
inline constexpr std::string_view MenuOpenImage = "menu-open";
inline constexpr std::string_view MenuClosedImage = "menu-closed";
inline constexpr std::string_view FullScreenImage = "full-screen";
inline constexpr std::string_view CloseImage = "close";
inline constexpr std::string_view TabCloseImage = "tab-close";
inline constexpr std::string_view FolderImage = "folder";
inline constexpr std::string_view PageImage = "page";
inline constexpr std::string_view ChevronImage = "chevron";
inline constexpr std::string_view MainBackgroundImage = "main-background";
inline constexpr std::string_view MainOverlayImage = "main-overlay";

// The refusal of `init` sent to a generic cell class from the native side.
inline constexpr std::string_view GenericInitRefusal =
    "a generic cell class cannot be constructed from the native side; list views make its subclasses' cells";

// Tab area and dashboard screen.
inline constexpr std::string_view TabCellKey = "TabCell";
// Removed from the Library folder before each dashboard's web view is made.
inline constexpr std::string_view DashboardLibraryItem = "Cookies";
inline constexpr std::string_view NavigationStartedLine = "dashboard: navigation started";
inline constexpr std::string_view NavigationFinishedLine = "dashboard: navigation finished";
inline constexpr std::string_view PageLoadFailedMessage = "The page could not be opened. Please try again.";
inline constexpr std::string_view WebEngineFailedMessage =
    "Pages cannot be shown here: the web engine could not start on this system.";

// The side menu: the main menu's title, the retry caption both lists share,
// the reuse keys of the menu cells and section headers, and the icon of
// every main-menu row.
inline constexpr std::string_view MainMenuTitle = "Menu";
inline constexpr std::string_view RetryCaption = "Try again";
inline constexpr std::string_view MainMenuCellKey = "MainMenuCell";
inline constexpr std::string_view NavigationItemCellKey = "NavigationItemCell";
inline constexpr std::string_view MainMenuHeaderKey = "MainMenuSectionHeader";
inline constexpr std::string_view NavigationMenuHeaderKey = "NavigationMenuSectionHeader";
inline constexpr std::string_view MainMenuIconImage = "menu-entry";

// The main container: header title, the caption behind the pages, and the
// application's key for its status-bar view.
inline constexpr std::string_view MainTitleText = "Vantrel";
inline constexpr std::string_view MainCaptionText = "Open a page from the menu";
inline constexpr std::string_view StatusBarKey = "statusBar";

} // namespace vantrel::ui::constants
