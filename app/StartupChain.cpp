/*
 * Builds the start-up screens through AppClasses::Make, which registers the app classes first, and
 * names the login screen's pictures for preloading.
 */
#include "app/StartupChain.h"

#include "app/AppClasses.h"
#include "app/screens/AuthorizationVC.h"
#include "app/screens/WelcomeWindowVC.h"

namespace vantrel::ui {

std::shared_ptr<uikit::UIViewController> MakeFirstScreen() { return AppClasses::Make<AuthorizationVC>(); }
std::vector<std::string_view> FirstScreenPictures() { return AuthorizationVC::Pictures(); }

std::shared_ptr<uikit::UIViewController> MakeScreenAfterLogin() { return AppClasses::Make<WelcomeWindowVC>(); }

} // namespace vantrel::ui
