#include "app/AppClasses.h"
#include "app/screens/AuthorizationVC.h"
#include "core/AppSettings.h"
#include "platform/uikit/UIKit.h"
#include "tools/screens/Scene.h"

#include <memory>

namespace vantrel::tools {

namespace {

// The login screen as the app shows it at a first launch: at the root of the
// window's navigation controller, with nothing kept yet — other scenes sign
// in, and the form would show what they kept.
std::shared_ptr<ui::AuthorizationVC> showLogin(uikit::UIWindow& window) {
    for (auto forget : {&core::AppSettings::SetServer, &core::AppSettings::SetServerSuffixA,
                        &core::AppSettings::SetServerSuffixB, &core::AppSettings::SetLogin,
                        &core::AppSettings::SetPassword, &core::AppSettings::SetProtocol}) {
        forget(core::AppSettings::Default);
    }
    auto screen = ui::AppClasses::Make<ui::AuthorizationVC>();
    window.setRootViewController(std::make_shared<uikit::UINavigationController>(screen));
    window.layoutIfNeeded();
    return screen;
}

void fill(ui::AuthorizationVC& screen) {
    screen.ServerField->setText("portal.example.org");
    screen.ServerSuffixAField->setText("api");
    screen.ServerSuffixBField->setText("ui");
    screen.LoginField->setText("m.keller");
    screen.PasswordField->setText("correct horse");
}

} // namespace

std::vector<Scene> loginScenes() {
    return {
        {"login-empty", [](uikit::UIWindow& window) { showLogin(window); }},
        {"login-filled", [](uikit::UIWindow& window) { fill(*showLogin(window)); }},
        {"login-busy",
         [](uikit::UIWindow& window) {
             auto screen = showLogin(window);
             fill(*screen);
             screen->OnViewModelBusy(*screen->ViewModel());
         }},
        {"login-alert",
         [](uikit::UIWindow& window) {
             // A sign-in with the fields left empty, as a user would press it.
             auto screen = showLogin(window);
             screen->LoginButton->sendActionsForControlEvents(uikit::UIControlEvents::TouchUpInside);
         }},
    };
}

} // namespace vantrel::tools
