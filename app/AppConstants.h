#pragma once

#include <string_view>

// Texts of the application shell and screens. The dashboard's script texts
// are shared with the demo portal's pages in tools/, which include this header.
namespace vantrel::ui::constants {

// The user script injected at document start into every frame of a dashboard
// page; its one placeholder receives the page context as compact JSON.
inline constexpr std::string_view PageContextScriptFormat = "window.vantrelPageContext = {0};";
// Evaluated after every finished navigation of a dashboard page.
inline constexpr std::string_view PostLoadScript =
    "document.documentElement.setAttribute('data-vantrel-loaded', 'true');";

// Settings of the build (store::BuildSettings): the credential that answers a
// dashboard page's user-name-and-password challenge, and the reporting key.
inline constexpr std::string_view PageUserSetting = "page-user";
inline constexpr std::string_view PagePasswordSetting = "page-password";
inline constexpr std::string_view ReportingAppKeySetting = "reporting-app-key";

// Dialogs: the shared texts of every message alert, the offline message, and
// the protocol chooser. An option's value is what the login form puts in
// front of the host; its button title is what the user reads.
inline constexpr std::string_view AlertTitle = "Vantrel";
inline constexpr std::string_view AlertButtonText = "OK";
inline constexpr std::string_view OfflineMessage =
    "No network connection. Check that your device is online and try again.";

inline constexpr std::string_view ChooserTitle = "Protocol";
inline constexpr std::string_view ChooserMessage = "How should Vantrel connect to your portal?";
inline constexpr std::string_view FirstOptionTitle = "HTTPS (secure)";
inline constexpr std::string_view SecondOptionTitle = "HTTP";
inline constexpr std::string_view FirstOptionValue = "https://";
inline constexpr std::string_view SecondOptionValue = "http://";

} // namespace vantrel::ui::constants
