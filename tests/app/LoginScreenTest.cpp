/*
 * Drives the login screen end to end through taps and typing against either the demo portal on a
 * local port or a TestPortal with a set answer. Helpers pick the second protocol option, overwrite
 * the three main fields and detect the welcome screen pushed on the navigation stack. Tests check
 * the busy overlay, alerts and the values kept in AppSettings after successful, failed, empty and
 * offline sign-ins. They also cover restoring kept values at launch, Return order, the password
 * toggle and very long text.
 */
#include "platform/net/NetEnvironment.h"
#include "tests/app/LoginFixture.h"

#include "app/AppConstants.h"
#include "app/dialogs/Dialogs.h"
#include "app/screens/WelcomeWindowVC.h"
#include "core/AppSettings.h"
#include "core/GatewayVM.h"
#include "core/NetworkContext.h"
#include "tests/core/TestPortal.h"
#include "tools/portal-demo/DemoPortal.h"


using namespace vantrel;
using namespace vantrel::uikit;
using core::AppSettings;
namespace constants = ui::constants;

namespace {

class LoginScreenTest : public LoginFixture {
protected:
    // The demo portal, as the user would reach it over HTTP.
    std::string startPortal() {
        // Port 0 lets the portal choose a free port; start returns it, and the loopback host
        // string is built from it.
        demo::DemoPortalOptions options;
        options.port = 0;
        portal = std::make_unique<demo::DemoPortal>(options);
        return "127.0.0.1:" + std::to_string(portal->start());
    }

    // Opens the protocol alert and taps its second option; the first test then expects the label
    // to show SecondOptionValue.
    void chooseHttp() {
        ASSERT_TRUE(tap(*screen->ProtocolBox));
        awaitAlert();
        tapAlertButton(std::string(constants::SecondOptionTitle));
    }

    // Over whatever the form was filled with at launch.
    void fill(const std::string& server, const std::string& login, const std::string& password) {
        // Cleared first because launch may already have filled these from kept values. The suffix
        // fields are left as they are.
        for (auto* field : {screen->ServerField.get(), screen->LoginField.get(), screen->PasswordField.get()}) {
            field->setText("");
        }
        type(*screen->ServerField, server);
        type(*screen->LoginField, login);
        type(*screen->PasswordField, password);
    }

    // True only when exactly the login screen and a WelcomeWindowVC on top are on the stack.
    bool welcomeShown() const {
        return navigation->viewControllers().size() == 2 &&
               std::dynamic_pointer_cast<ui::WelcomeWindowVC>(navigation->topViewController()) != nullptr;
    }

    std::unique_ptr<demo::DemoPortal> portal;
};

} // namespace

TEST_F(LoginScreenTest, ASuccessfulSignInKeepsTheValuesAndPushesTheWelcome) {
    std::string host = startPortal();
    launch();
    chooseHttp();
    EXPECT_EQ(screen->ProtocolLabel->text(), constants::SecondOptionValue);
    fill(host, "demo", "demo");
    // Typing nothing only focuses suffix A and leaves it as it was.
    type(*screen->ServerSuffixAField, "");
    ASSERT_TRUE(tap(*screen->LoginButton));

    // Busy: the overlay lies over the form and takes the second tap.
    EXPECT_FALSE(screen->BusyOverlay->isHidden());
    EXPECT_TRUE(screen->BusyIndicator->isAnimating());
    // A second tap while busy; its result is not asserted, as the overlay is expected to take it.
    tap(*screen->LoginButton);

    ASSERT_TRUE(waitFor([this] { return welcomeShown(); }));
    EXPECT_TRUE(screen->BusyOverlay->isHidden());
    EXPECT_FALSE(screen->BusyIndicator->isAnimating());
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    EXPECT_EQ(alert(), nullptr);
    // All four values are kept in AppSettings, including the password.
    EXPECT_EQ(AppSettings::Server(), host);
    EXPECT_EQ(AppSettings::Login(), "demo");
    EXPECT_EQ(AppSettings::Password(), "demo");
    EXPECT_EQ(AppSettings::Protocol(), constants::SecondOptionValue);
    EXPECT_TRUE(core::NetworkContext::CurrentLogin());
}

// The portal's token is taken as it comes: an empty one still signs in.
TEST_F(LoginScreenTest, AnEmptyTokenStillSignsIn) {
    vantrel::testing::TestPortal portal;
    // Every sign-in call to this portal gets a token of empty text.
    portal.answerJson(std::string(core::constants::SignInMethod), R"({"token": ""})");
    launch();
    chooseHttp();
    fill(portal.host(), "demo", "demo");
    ASSERT_TRUE(tap(*screen->LoginButton));
    ASSERT_TRUE(waitFor([this] { return welcomeShown(); }));
    EXPECT_EQ(alert(), nullptr);
    EXPECT_EQ(screen->ViewModel()->Token, core::Text(""));
    ASSERT_TRUE(core::NetworkContext::CurrentLogin());
    EXPECT_EQ(core::NetworkContext::CurrentLogin()->Token, core::Text(""));
}

TEST_F(LoginScreenTest, FailedSignInsShowTheirAlertAndKeepTheForm) {
    std::string host = startPortal();
    struct Case {
        const char* what;
        std::string server;
        std::string password;
    };
    // A wrong password against the running portal, and a host on which no portal listens.
    const Case cases[] = {
        {"wrong password", host, "wrong"},
        {"server down", "127.0.0.1:9", "demo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        launch();
        chooseHttp();
        fill(c.server, "demo", c.password);
        ASSERT_TRUE(tap(*screen->LoginButton));
        // Each failure shows an alert with some message; the exact wording is checked in
        // AWrongPasswordSaysTheSignInFailed.
        EXPECT_FALSE(awaitAlert().empty());
        ASSERT_TRUE(waitFor([this] { return screen->BusyOverlay->isHidden(); }));
        EXPECT_EQ(navigation->viewControllers().size(), 1u);
        EXPECT_EQ(screen->PasswordField->text(), c.password);
        EXPECT_EQ(AppSettings::Server(), c.server);  // kept before the request went out
        // Dismissed so the next case launches with no alert presented.
        tapAlertButton(std::string(constants::AlertButtonText));
    }
}

TEST_F(LoginScreenTest, AWrongPasswordSaysTheSignInFailed) {
    std::string host = startPortal();
    launch();
    chooseHttp();
    fill(host, "demo", "wrong");
    ASSERT_TRUE(tap(*screen->LoginButton));
    EXPECT_EQ(awaitAlert(), constants::SignInFailedMessage);
}

TEST_F(LoginScreenTest, EmptyFieldsAndOfflineStopBeforeAnythingIsKept) {
    launch();
    // At launch all fields are empty, so the very first tap is refused.
    ASSERT_TRUE(tap(*screen->LoginButton));
    EXPECT_EQ(awaitAlert(), constants::EmptyFieldsMessage);
    tapAlertButton(std::string(constants::AlertButtonText));
    EXPECT_EQ(AppSettings::Server(), "");

    // Spaces fill a field; the suffixes may stay empty. Offline, nothing goes out.
    fill("portal.example.org", "   ", "secret");
    // The network is reported offline only after the form is filled, so this alert comes from the
    // offline check and not the empty-field one.
    net::NetEnvironment::replace({false});
    ASSERT_TRUE(tap(*screen->LoginButton));
    EXPECT_EQ(awaitAlert(), constants::OfflineMessage);
    EXPECT_EQ(AppSettings::Server(), "");
    // The overlay stays hidden, so nothing was started.
    EXPECT_TRUE(screen->BusyOverlay->isHidden());
}

TEST_F(LoginScreenTest, KeptValuesFillTheFormAtTheNextLaunch) {
    launch();
    EXPECT_EQ(screen->ServerField->text(), "");
    EXPECT_EQ(screen->PasswordField->text(), "");
    EXPECT_EQ(screen->ProtocolLabel->text(), constants::FirstOptionValue);

    // Keeps server, login, password, both suffixes and protocol, in that order, as the checks
    // below read them back.
    core::GatewayVM().Configure("portal.example.org", "m.keller", "pass word", "api", "ui", "http://");
    launch();
    EXPECT_EQ(screen->ServerField->text(), "portal.example.org");
    EXPECT_EQ(screen->LoginField->text(), "m.keller");
    EXPECT_EQ(screen->PasswordField->text(), "pass word");
    EXPECT_EQ(screen->ServerSuffixAField->text(), "api");
    EXPECT_EQ(screen->ServerSuffixBField->text(), "ui");
    EXPECT_EQ(screen->ProtocolLabel->text(), "http://");
    // Restoring values focuses no field.
    EXPECT_EQ(window->firstResponder(), nullptr);
}

TEST_F(LoginScreenTest, ReturnWalksTheFormAndDoneOnlyPutsTheKeyboardAway) {
    launch();
    ASSERT_TRUE(tap(*screen->ServerField));
    // Return from the server field visits these four fields in this order.
    const std::vector<UIView*> chain{screen->ServerSuffixAField.get(), screen->ServerSuffixBField.get(),
                                     screen->LoginField.get(), screen->PasswordField.get()};
    for (UIView* next : chain) {
        ASSERT_TRUE(pressReturn(*window));
        EXPECT_EQ(window->firstResponder(), next);
    }
    ASSERT_TRUE(pressReturn(*window));
    EXPECT_EQ(window->firstResponder(), nullptr);
    // awaitAlert gives an empty string when no alert appears within its wait, so Return on the
    // last field started no sign-in.
    EXPECT_EQ(awaitAlert(), "");  // no sign-in started
}

TEST_F(LoginScreenTest, TheEyeShowsAndHidesThePassword) {
    launch();
    type(*screen->PasswordField, "s3cret");
    // While hidden, the displayed text differs from the text typed; each toggle tap switches this,
    // and text() stays the same throughout.
    EXPECT_NE(screen->PasswordField->displayedText(), "s3cret");
    ASSERT_TRUE(tap(*screen->PasswordToggle));
    EXPECT_EQ(screen->PasswordField->displayedText(), "s3cret");
    ASSERT_TRUE(tap(*screen->PasswordToggle));
    EXPECT_NE(screen->PasswordField->displayedText(), "s3cret");
    EXPECT_EQ(screen->PasswordField->text(), "s3cret");
}

TEST_F(LoginScreenTest, LongAndControlTextsKeepTheLayoutAndAreSentAsTheyStand) {
    std::string host = startPortal();
    launch();
    chooseHttp();
    const CGFloat formWidth = screen->FormWidth()->constant();
    // 10000 'x' characters followed by a tab, a control character and "end", to test both width
    // and unusual characters.
    const std::string login = std::string(10000, 'x') + "\t\x01" + "end";
    screen->ServerField->setText(host);
    screen->LoginField->setText(login);
    screen->PasswordField->setText("pw");
    window->layoutIfNeeded();
    // Setting text directly and laying out again leaves field and button at the form's width.
    EXPECT_EQ(screen->LoginField->frame().width(), formWidth);
    EXPECT_EQ(screen->LoginButton->frame().width(), formWidth);
    ASSERT_TRUE(tap(*screen->LoginButton));
    EXPECT_FALSE(awaitAlert().empty());
    // The login is kept exactly as entered, with no trimming or filtering.
    EXPECT_EQ(AppSettings::Login(), login);
}
