#pragma once

#include "app/AppClasses.h"
#include "app/screens/AuthorizationVC.h"
#include "core/CoreConstants.h"
#include "core/CoreEnvironment.h"
#include "core/NetworkContext.h"
#include "platform/foundation/DiagnosticLog.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/NetEnvironment.h"
#include "platform/store/SecureStore.h"
#include "platform/uikit/UIKit.h"
#include "platform/uikit/testing/EventSynthesis.h"
#include "platform/uikit/testing/TestEnvironment.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

// The login screen as the app shows it (the root of the window's navigation
// controller), in a home of its own, driven through the window as a user would.
class LoginFixture : public ::testing::Test {
protected:
    using UIView = vantrel::uikit::UIView;
    using CGRect = vantrel::uikit::CGRect;

    void SetUp() override {
        savedSink_ = vantrel::foundation::DiagnosticLog::setSink(
            [this](std::string_view line) { diagnostics.emplace_back(line); });
        vantrel::core::CoreEnvironment::replace(vantrel::core::CoreEnvironment());
        vantrel::net::NetEnvironment::replace({true});
        // The keyring lives as long as the process, which may run many tests:
        // each starts from a store that keeps no password.
        vantrel::store::SecureStore::remove(std::string(vantrel::core::constants::PasswordKey));
    }

    void TearDown() override {
        // A test that turned the device leaves the next one upright.
        vantrel::uikit::UIApplication::sharedApplication().setDeviceOrientation(
            vantrel::uikit::UIDeviceOrientation::Portrait);
        vantrel::net::NetEnvironment::replace({});
        vantrel::foundation::DiagnosticLog::setSink(savedSink_);
    }

    void launch(vantrel::uikit::DeviceProfile device = vantrel::uikit::DeviceProfile::phone()) {
        environment.setDevice(device);
        window = std::make_shared<vantrel::uikit::UIWindow>(vantrel::uikit::UIScreen::mainScreen().bounds());
        screen = vantrel::ui::AppClasses::Make<vantrel::ui::AuthorizationVC>();
        navigation = std::make_shared<vantrel::uikit::UINavigationController>(screen);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
    }

    CGRect frameInWindow(UIView& view) { return view.convertRectToView(view.bounds(), nullptr); }

    bool tap(UIView& view) {
        CGRect frame = frameInWindow(view);
        return vantrel::uikit::tapAt(*window, {frame.midX(), frame.midY()});
    }

    void type(UIView& field, const std::string& text) {
        ASSERT_TRUE(tap(field));
        ASSERT_TRUE(vantrel::uikit::typeText(*window, text));
    }

    static bool waitFor(const std::function<bool()>& condition,
                        std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        return vantrel::foundation::RunLoop::runUntil(condition, timeout);
    }

    std::shared_ptr<vantrel::uikit::UIAlertController> alert() const {
        return std::dynamic_pointer_cast<vantrel::uikit::UIAlertController>(navigation->presentedViewController());
    }

    // The message of the alert shown next; empty when none comes.
    std::string awaitAlert() {
        waitFor([this] { return alert() != nullptr; }, std::chrono::seconds(5));
        return alert() ? alert()->message() : std::string();
    }

    // Taps the button of the alert shown now, where it is on screen.
    void tapAlertButton(const std::string& title) {
        auto shown = alert();
        ASSERT_TRUE(shown);
        for (const auto& action : shown->actions()) {
            if (action->title() == title) {
                CGRect frame = shown->frameOfActionInWindow(*action);
                ASSERT_TRUE(vantrel::uikit::tapAt(*window, {frame.midX(), frame.midY()}));
                waitFor([this] { return navigation->presentedViewController() == nullptr; });
                return;
            }
        }
        FAIL() << "no button " << title;
    }

    vantrel::testing::TempHome home;
    vantrel::uikit::TestEnvironment environment;
    std::vector<std::string> diagnostics;
    std::shared_ptr<vantrel::uikit::UIWindow> window;
    std::shared_ptr<vantrel::ui::AuthorizationVC> screen;
    std::shared_ptr<vantrel::uikit::UINavigationController> navigation;

private:
    vantrel::foundation::DiagnosticLog::Sink savedSink_;
};
