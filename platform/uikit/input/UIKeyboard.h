#pragma once

namespace vantrel::uikit {

// Posted through the default notification center, with no sender and no user
// info, when the keyboard is about to show or to go (see UIWindow).
inline constexpr const char* UIKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline constexpr const char* UIKeyboardWillHideNotification = "UIKeyboardWillHideNotification";

} // namespace vantrel::uikit
