#pragma once

#include <string_view>

// Texts of the dialogs, which the core shows too.
namespace vantrel::ui::constants {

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
