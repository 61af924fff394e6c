/*
 * Each test gets GTK, a demo portal on a free port that asks for a page user and password, a
 * signed-in login, forced connectivity and a fresh window, and TearDown undoes all of them. Every
 * diagnostic line written in between is caught in lines, which count checks. page builds dashboard
 * view models whose URL points at the running portal. settle runs the loop until a condition holds
 * or the timeout passes.
 */
#pragma once

#include "core/DashboardVM.h"
#include "core/LoginResult.h"
#include "core/NetworkContext.h"
#include "platform/foundation/DiagnosticLog.h"
#include "platform/foundation/NSURL.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/Connectivity.h"
#include "platform/uikit/UIKit.h"
#include "platform/uikit/testing/TestEnvironment.h"
#include "tools/portal-demo/DemoPortal.h"

#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantrel::testing {

// Dashboards of the demo portal shown by the app's screens in a key window:
// a signed-in user, the network up, the page credential configured, and the
// diagnostic lines written meanwhile.
class PageFixture : public ::testing::Test {
protected:
    // GTK is initialised once for the whole suite, before any window or web view is made; the null
    // arguments pass no command line.
    static void SetUpTestSuite() { gtk_init(nullptr, nullptr); }

    void SetUp() override {
        // The previous sink is kept so TearDown can put it back; until then every diagnostic line
        // lands in lines.
        savedSink_ = foundation::DiagnosticLog::setSink([this](std::string_view line) { lines.emplace_back(line); });
        net::Connectivity::overrideForTesting(true);
        // The same user and password go to the environment and to the portal options, so the
        // credential the app is given matches the one the portal asks for.
        setenv("VANTREL_PAGE_USER", "viewer", 1);
        setenv("VANTREL_PAGE_PASSWORD", "page secret", 1);
        demo::DemoPortalOptions options;
        // Port 0 lets the portal take any free port; page reads the result back through address().
        options.port = 0;
        options.pageUser = "viewer";
        options.pagePassword = "page secret";
        portal = std::make_unique<demo::DemoPortal>(options);
        portal->start();
        login = std::make_shared<core::LoginResult>();
        login->Token = "token-of-ann";
        login->Value1 = "ann";
        login->Value2 = "Ann Example";
        login->Number = 7;
        login->Value3 = std::nullopt;
        core::NetworkContext::SetCurrentLogin(login);
        window = std::make_shared<uikit::UIWindow>();
    }

    void TearDown() override {
        // The window goes first, before the portal stops and the current login is cleared.
        window.reset();
        portal->stop();
        core::NetworkContext::SetCurrentLogin(nullptr);
        net::Connectivity::overrideForTesting(std::nullopt);
        unsetenv("VANTREL_PAGE_USER");
        unsetenv("VANTREL_PAGE_PASSWORD");
        foundation::DiagnosticLog::setSink(savedSink_);
    }

    // A page of the demo portal, at 127.0.0.1.
    std::shared_ptr<core::DashboardVM> page(const std::string& title, const std::string& path) const {
        // The URL is the portal's address, a slash and the path, so a path "dash1" gives the
        // address followed by "/dash1".
        return std::make_shared<core::DashboardVM>(foundation::NSURL::URLWithString(portal->address() + "/" + path),
                                                   title, path);
    }

    // Only exact matches count; a line that merely contains the text is not counted.
    int count(std::string_view line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }

    // Returns whether the condition held before the timeout, ten seconds unless another is given.
    static bool settle(const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        return foundation::RunLoop::runUntil(condition, timeout);
    }

    uikit::TestEnvironment environment;
    std::unique_ptr<demo::DemoPortal> portal;
    std::shared_ptr<core::LoginResult> login;
    std::shared_ptr<uikit::UIWindow> window;
    std::vector<std::string> lines;

private:
    foundation::DiagnosticLog::Sink savedSink_;
};

} // namespace vantrel::testing
