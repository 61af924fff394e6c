#pragma once

#include "RealInput.h"

#include "platform/display/Display.h"
#include "platform/display/DisplayWindow.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/UIWindow.h"
#include "platform/uikit/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// A phone's key window with a plain root controller shown on the X display,
// focused, with its first frame drawn, and real input aimed at it. Animations
// take their time, as on the screen.
class DisplayFixture : public ::testing::Test {
protected:
    void SetUp() override {
        environment.setAnimationsCompleteImmediately(false);
        vantrel::display::Display::open();
        window = std::make_shared<vantrel::uikit::UIWindow>();
        root = std::make_shared<vantrel::uikit::UIViewController>();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        shown = &vantrel::display::Display::show(window);
        ASSERT_TRUE(settle([this] { return shown->framesDrawn() > 0; })) << "the window never drew";
        input.emplace(shown->gtkWindow());
        input->focus();
        ASSERT_TRUE(settle([this] { return gtk_window_has_toplevel_focus(shown->gtkWindow()); }))
            << "the window never took the keyboard focus";
    }

    void TearDown() override {
        vantrel::display::Display::closeWindows();
        shown = nullptr;
        root.reset();
        window.reset();
    }

    // Runs the loop until the condition holds, for at most a few seconds.
    static bool settle(const std::function<bool()>& condition) {
        return vantrel::foundation::RunLoop::runUntil(condition, std::chrono::seconds(5));
    }

    // The next frame drawn after now.
    bool nextFrame() {
        auto drawn = shown->framesDrawn();
        return settle([&] { return shown->framesDrawn() > drawn; });
    }

    vantrel::uikit::TestEnvironment environment{vantrel::uikit::DeviceProfile::phone()};
    std::shared_ptr<vantrel::uikit::UIWindow> window;
    std::shared_ptr<vantrel::uikit::UIViewController> root;
    vantrel::display::DisplayWindow* shown = nullptr;
    std::optional<RealInput> input;
};
