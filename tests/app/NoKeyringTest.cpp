#include "tests/app/LoginFixture.h"

#include "app/AppConstants.h"
#include "app/screens/WelcomeWindowVC.h"
#include "core/AppSettings.h"
#include "core/CoreConstants.h"
#include "tools/portal-demo/DemoPortal.h"

#include <cstdlib>

using namespace vantrel;

// No Secret Service on the session bus: the form opens without a password,
// and a sign-in keeps the other five values, says the password could not be
// kept, and goes on.
TEST_F(LoginFixture, WithoutAKeyringTheSignInKeepsFiveValuesAndSaysSo) {
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/vantrel-bus", 1);
    demo::DemoPortalOptions options;
    options.port = 0;
    demo::DemoPortal portal(options);
    const std::string host = "127.0.0.1:" + std::to_string(portal.start());

    launch();
    EXPECT_EQ(screen->PasswordField->text(), "");
    screen->ProtocolLabel->setText(std::string(ui::constants::SecondOptionValue));
    type(*screen->ServerField, host);
    type(*screen->LoginField, "demo");
    type(*screen->PasswordField, "demo");
    ASSERT_TRUE(tap(*screen->LoginButton));

    EXPECT_EQ(awaitAlert(), core::constants::PasswordNotKeptMessage);
    EXPECT_EQ(core::AppSettings::Server(), host);
    EXPECT_EQ(core::AppSettings::Login(), "demo");
    EXPECT_EQ(core::AppSettings::Protocol(), ui::constants::SecondOptionValue);
    EXPECT_TRUE(waitFor([this] {
        return std::dynamic_pointer_cast<ui::WelcomeWindowVC>(navigation->topViewController()) != nullptr;
    }));
}
