#pragma once

#include "platform/foundation/Clock.h"
#include "platform/foundation/DiagnosticLog.h"
#include "platform/foundation/FoundationEnvironment.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/UIWindow.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A key window of the main screen's size with a plain root controller, the
// diagnostic lines written meanwhile, and animations that end without waiting.
class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        savedSink_ = vantrel::foundation::DiagnosticLog::setSink(
            [this](std::string_view line) { diagnostics.emplace_back(line); });
        window = std::make_shared<vantrel::uikit::UIWindow>();
        root = std::make_shared<vantrel::uikit::UIViewController>();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
    }

    void TearDown() override {
        vantrel::foundation::DiagnosticLog::setSink(savedSink_);
    }

    static bool settle(const std::function<bool()>& condition) {
        return vantrel::foundation::RunLoop::runUntil(condition, std::chrono::seconds(2));
    }

    // Gives pending loop work, such as a completion that should not come, a chance to run.
    static void idle() {
        vantrel::foundation::RunLoop::runUntil([] { return false; }, std::chrono::milliseconds(50));
    }

    // Animations end without waiting; a test may switch that or the device.
    vantrel::uikit::TestEnvironment environment;
    std::vector<std::string> diagnostics;
    std::shared_ptr<vantrel::uikit::UIWindow> window;
    std::shared_ptr<vantrel::uikit::UIViewController> root;

private:
    vantrel::foundation::DiagnosticLog::Sink savedSink_;
};

// Animations that take their time, on a clock the test moves by hand.
class TimedWindowFixture : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        environment.setAnimationsCompleteImmediately(false);
        at(0);
    }

    void TearDown() override {
        vantrel::foundation::FoundationEnvironment::replace({});
        WindowFixture::TearDown();
    }

    // The clock reads this many seconds after the test's start.
    void at(double seconds) {
        vantrel::foundation::FoundationEnvironment::replace(
            {start_ + std::chrono::duration_cast<vantrel::foundation::Clock::TimePoint::duration>(
                          std::chrono::duration<double>(seconds))});
    }

private:
    vantrel::foundation::Clock::TimePoint start_ = std::chrono::system_clock::now();
};
