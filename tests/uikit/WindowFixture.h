#pragma once

#include "platform/foundation/DiagnosticLog.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/UIViewController.h"
#include "platform/uikit/UIWindow.h"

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
        vantrel::uikit::UIView::setAnimationsCompleteImmediatelyForTesting(true);
        window = std::make_shared<vantrel::uikit::UIWindow>();
        root = std::make_shared<vantrel::uikit::UIViewController>();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
    }

    void TearDown() override {
        vantrel::uikit::UIView::setAnimationsCompleteImmediatelyForTesting(false);
        vantrel::foundation::DiagnosticLog::setSink(savedSink_);
    }

    static bool settle(const std::function<bool()>& condition) {
        return vantrel::foundation::RunLoop::runUntil(condition, std::chrono::seconds(2));
    }

    // Gives pending loop work, such as a completion that should not come, a chance to run.
    static void idle() {
        vantrel::foundation::RunLoop::runUntil([] { return false; }, std::chrono::milliseconds(50));
    }

    std::vector<std::string> diagnostics;
    std::shared_ptr<vantrel::uikit::UIWindow> window;
    std::shared_ptr<vantrel::uikit::UIViewController> root;

private:
    vantrel::foundation::DiagnosticLog::Sink savedSink_;
};
