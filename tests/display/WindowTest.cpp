#include "DisplayFixture.h"

#include "platform/uikit/UIApplication.h"
#include "platform/uikit/drawing/UIColor.h"
#include "platform/uikit/UIDevice.h"
#include "platform/uikit/UIScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vantrel::uikit;
using vantrel::display::Display;

namespace {

using Pixel = vantrel::uikit::Snapshot::Pixel;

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

    CGSize screen = UIScreen::mainScreen().bounds().size;
    GtkAllocation allocation;
    gtk_widget_get_allocation(GTK_WIDGET(shown->gtkWindow()), &allocation);
    EXPECT_EQ(allocation.width, static_cast<int>(screen.width));
    EXPECT_EQ(allocation.height, static_cast<int>(screen.height));
    EXPECT_STREQ(gtk_window_get_title(shown->gtkWindow()), g_get_application_name());

    Snapshot shot = shown->screenshot();
    EXPECT_EQ(shot.pixelWidth(), static_cast<int>(screen.width));
    EXPECT_EQ(shot.pixelAtPoint({15, 25}), kBlue);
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

    root->view()->setBackgroundColor(UIColor::colorWithRed(0, 1, 0, 1));
    ASSERT_TRUE(nextFrame());
    EXPECT_EQ(shown->screenshot().pixelAtPoint({100, 100}), kGreen);
}

} // namespace
