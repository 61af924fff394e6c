#pragma once

#include "platform/uikit/UIKit.h"

#include <memory>
#include <string_view>
#include <vector>

namespace vantrel::ui {

// The screens of the window's navigation stack at start-up, in order, each
// made with no arguments: the login screen at the root, the welcome screen
// pushed after a sign-in, and the main container pushed after the welcome.
std::shared_ptr<uikit::UIViewController> MakeFirstScreen();
// The bundle pictures the first screen shows.
std::vector<std::string_view> FirstScreenPictures();
std::shared_ptr<uikit::UIViewController> MakeScreenAfterLogin();
// Defined beside the main container.
std::shared_ptr<uikit::UIViewController> MakeScreenAfterWelcome();

} // namespace vantrel::ui
