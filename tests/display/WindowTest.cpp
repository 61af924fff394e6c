/*
 * Checks the shown window itself: its size and title, what it draws, when it draws, and how it
 * reacts to errors, device rotation and resizing. Tests build views on the fixture's root view,
 * wait for frames with `nextFrame` or `settle`, and compare GTK's allocation and screenshot pixels
 * with the UIKit-side screen, window and view sizes. The rotation test turns the device with
 * Control and the arrow keys through real input and records the controller's rotation notices at
 * each turn.
 */
#include "DisplayFixture.h"

#include "platform/foundation/Error.h"
#include "platform/foundation/UnhandledErrors.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/drawing/UIColor.h"
#include "platform/uikit/UIDevice.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIViewAutoresizing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vantrel::uikit;
using vantrel::display::Display;

namespace {

using Pixel = vantrel::uikit::Snapshot::Pixel;

// RGBA colours as the screenshot reports them.
constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kBlue{0, 0, 255, 255};
constexpr Pixel kGreen{0, 255, 0, 255};

class WindowTest : public DisplayFixture {};

TEST_F(WindowTest, OpensAtTheScreenSizeTitledWithTheApplicationAndDrawsTheTree) {
    root->view()->setBackgroundColor(UIColor::redColor());
    auto box = std::make_shared<UIView>(CGRect{10, 20, 50, 40});
    box->setBackgroundColor(UIColor::colorWithRed(0, 0, 1, 1));
    root->view()->addSubview(box);
    ASSERT_TRUE(nextFrame());

    // The window's allocation must match the main screen's bounds, truncated to ints.
    CGSize screen = UIScreen::mainScreen().bounds().size;
    GtkAllocation allocation;
    gtk_widget_get_allocation(GTK_WIDGET(shown->gtkWindow()), &allocation);
    EXPECT_EQ(allocation.width, static_cast<int>(screen.width));
    EXPECT_EQ(allocation.height, static_cast<int>(screen.height));
    EXPECT_STREQ(gtk_window_get_title(shown->gtkWindow()), g_get_application_name());

    Snapshot shot = shown->screenshot();
    // At the screen's scale factor (GDK_SCALE).
    int scale = gtk_widget_get_scale_factor(GTK_WIDGET(shown->gtkWindow()));
    // Screenshots are in device pixels, so their size is the window size in points times the scale
    // factor.
    EXPECT_EQ(shot.pixelWidth(), static_cast<int>(screen.width) * scale);
    EXPECT_EQ(shot.pixelHeight(), static_cast<int>(screen.height) * scale);
    EXPECT_EQ(shot.pixelAtPoint({15, 25}), kBlue);
    // (59, 59) lies inside the box (x 10 to 60, y 20 to 60) and (61, 61) just outside it; the far
    // corner reads the root's red.
    EXPECT_EQ(shot.pixelAtPoint({59, 59}), kBlue);
    EXPECT_EQ(shot.pixelAtPoint({61, 61}), kRed);
    EXPECT_EQ(shot.pixelAtPoint({screen.width - 1, screen.height - 1}), kRed);
}

TEST_F(WindowTest, DrawsOnlyWhenAViewAsksAndStaysIdleOtherwise) {
    root->view()->setBackgroundColor(UIColor::redColor());
    ASSERT_TRUE(nextFrame());
    auto drawn = shown->framesDrawn();
    // Nothing changes: no frame comes.
    vantrel::foundation::RunLoop::runUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(shown->framesDrawn(), drawn);

    // A single property change must be enough to bring a new frame.
    root->view()->setBackgroundColor(UIColor::colorWithRed(0, 1, 0, 1));
    ASSERT_TRUE(nextFrame());
    EXPECT_EQ(shown->screenshot().pixelAtPoint({100, 100}), kGreen);
}

TEST_F(WindowTest, AnErrorRaisedByATouchIsReportedAndTheWindowCarriesOn) {
    std::vector<std::string> reported;
    // Collects every unhandled error's message; the token is used to unsubscribe at the end.
    int token = vantrel::foundation::UnhandledErrors::subscribe(
        [&](const vantrel::foundation::Error& error) { reported.push_back(error.message().value_or("")); });
    auto failing = std::make_shared<UIView>(CGRect{0, 100, 100, 100});
    failing->setOnTap([] { vantrel::foundation::raiseError("test", "the tap failed"); });
    root->view()->addSubview(failing);
    ASSERT_TRUE(nextFrame());

    // (50, 150) lies inside the failing view (x 0 to 100, y 100 to 200).
    input->click({50, 150});
    ASSERT_TRUE(settle([&] { return !reported.empty(); }));
    EXPECT_EQ(reported, std::vector<std::string>{"the tap failed"});
    // The window must still draw a new frame after the error was raised inside the tap handler.
    root->view()->setBackgroundColor(UIColor::redColor());
    EXPECT_TRUE(nextFrame());
    vantrel::foundation::UnhandledErrors::unsubscribe(token);
}

// Notes the rotation notices with the root view's size at each.
class RotatingController : public UIViewController {
public:
    // Records the target orientation and the root view's size before the turn.
    void willRotateToInterfaceOrientation(UIInterfaceOrientation orientation, double) override {
        notices.push_back("will " + std::to_string(static_cast<int>(orientation)) + " at " + size());
    }
    // Records the previous orientation and the root view's size after the turn.
    void didRotateFromInterfaceOrientation(UIInterfaceOrientation orientation) override {
        notices.push_back("did from " + std::to_string(static_cast<int>(orientation)) + " at " + size());
    }

    std::vector<std::string> notices;

private:
    // The root view's size as "widthxheight", truncated to ints, for comparing with the expected
    // strings.
    std::string size() {
        CGSize bounds = view()->bounds().size;
        return std::to_string(static_cast<int>(bounds.width)) + "x" + std::to_string(static_cast<int>(bounds.height));
    }
};

TEST_F(WindowTest, CtrlArrowsTurnTheDeviceAndTheWindowTurnsWithIt) {
    auto rotating = std::make_shared<RotatingController>();
    window->setRootViewController(rotating);
    auto windowSize = [&] {
        GtkAllocation allocation;
        gtk_widget_get_allocation(GTK_WIDGET(shown->gtkWindow()), &allocation);
        return std::to_string(allocation.width) + "x" + std::to_string(allocation.height);
    };
    struct Turn {
        bool right;
        UIDeviceOrientation device;
        std::vector<std::string> notices;
        std::string size;
    };
    // Interface orientations: portrait 1, landscape left 4, landscape right 3.
    std::vector<Turn> turns{
        {true, UIDeviceOrientation::LandscapeRight, {"will 4 at 375x667", "did from 1 at 667x375"}, "667x375"},
        {false, UIDeviceOrientation::Portrait, {"will 1 at 667x375", "did from 4 at 375x667"}, "375x667"},
        {false, UIDeviceOrientation::LandscapeLeft, {"will 3 at 375x667", "did from 1 at 667x375"}, "667x375"},
        // No further than landscape.
        {false, UIDeviceOrientation::LandscapeLeft, {}, "667x375"},
        {true, UIDeviceOrientation::Portrait, {"will 1 at 667x375", "did from 3 at 375x667"}, "375x667"},
    };
    for (const auto& turn : turns) {
        SCOPED_TRACE(turn.size);
        // Cleared before each press, so each turn's notices are compared on their own.
        rotating->notices.clear();
        input->key(turn.right ? "Right" : "Left", true);
        // Waits until both the device's orientation and the GTK allocation have changed, because
        // they can arrive in separate loop passes.
        ASSERT_TRUE(settle([&] {
            return UIDevice::currentDevice().orientation() == turn.device && windowSize() == turn.size;
        }));
        EXPECT_EQ(rotating->notices, turn.notices);
        // The UIKit window's bounds must follow the GTK allocation.
        EXPECT_EQ(std::to_string(static_cast<int>(window->bounds().width())) + "x" +
                      std::to_string(static_cast<int>(window->bounds().height())),
                  turn.size);
    }
}

TEST_F(WindowTest, ResizingTheWindowResizesTheScreenAndLaysTheTreeOut) {
    auto bar = std::make_shared<UIView>();
    // The mask is set before the frame, so the bar keeps the 375 width it is given and grows with
    // its superview from there.
    bar->setAutoresizingMask(UIViewAutoresizing::FlexibleWidth);
    bar->setFrame({0, 0, 375, 10});
    root->view()->addSubview(bar);
    // Asks GTK for 420 by 500 and waits until the UIKit window's bounds follow, then one frame for
    // layout to run.
    gtk_window_resize(shown->gtkWindow(), 420, 500);
    ASSERT_TRUE(settle([&] { return window->bounds().size == CGSize{420, 500}; }));
    ASSERT_TRUE(nextFrame());
    EXPECT_EQ(root->view()->frame(), (CGRect{0, 0, 420, 500}));
    // The flexible-width bar grows with the root view to the new 420 width.
    EXPECT_EQ(bar->frame().width(), 420);
    EXPECT_EQ(UIScreen::mainScreen().bounds().size, (CGSize{420, 500}));
    // The screenshot follows the new width at the current scale factor.
    EXPECT_EQ(shown->screenshot().pixelWidth(), 420 * gtk_widget_get_scale_factor(GTK_WIDGET(shown->gtkWindow())));
}

} // namespace
