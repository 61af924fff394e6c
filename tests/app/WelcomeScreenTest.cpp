/*
 * Drives the welcome screen inside a real window and navigation stack on a phone profile, with the
 * clock pinned by replacing the foundation environment. The fixture builds the screen the way it
 * is reached after login and exposes its views. Each test reads one behaviour: which picture and
 * greeting colour the time of day picks, where the picture, logo and greeting sit, the single
 * timed push of the next screen, and what dispose releases. TearDown puts back a default
 * environment so a pinned time does not reach later tests.
 */
#include "app/AppClasses.h"
#include "app/AppConstants.h"
#include "app/AppTheme.h"
#include "app/screens/WelcomeWindowVC.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/FoundationEnvironment.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/UIKit.h"
#include "platform/uikit/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

using namespace vantrel;
using namespace vantrel::uikit;
namespace constants = ui::constants;

namespace {

// Today at the local time given, plus the milliseconds.
foundation::Clock::TimePoint todayAt(int hours, int minutes, int seconds, int milliseconds = 0) {
    std::time_t now = std::time(nullptr);
    // localtime returns a shared static struct, so it is copied at once before its fields are
    // overwritten.
    std::tm local = *std::localtime(&now);
    local.tm_hour = hours;
    local.tm_min = minutes;
    local.tm_sec = seconds;
    // -1 lets mktime work out daylight saving itself, so the hour given is kept as the local
    // wall-clock hour.
    local.tm_isdst = -1;
    // from_time_t has whole-second precision, so the milliseconds are added afterwards; 17:59:59
    // plus 900 ms lands just before 18:00.
    return std::chrono::system_clock::from_time_t(std::mktime(&local)) + std::chrono::milliseconds(milliseconds);
}

class WelcomeScreenTest : public ::testing::Test {
protected:
    void TearDown() override { foundation::FoundationEnvironment::replace({}); }

    // The screen as the login screen leaves it: pushed on the window's stack.
    void show() {
        window = std::make_shared<UIWindow>(UIScreen::mainScreen().bounds());
        screen = ui::AppClasses::Make<ui::WelcomeWindowVC>();
        navigation = std::make_shared<UINavigationController>(screen);
        // The bar is hidden without animation so the content view starts at the window's top edge,
        // which the layout test checks.
        navigation->setNavigationBarHidden(true, false);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        // Forces layout now so frames can be read right after show() returns.
        window->layoutIfNeeded();
    }

    // A null target view gives the rect in window coordinates, so nested views compare directly
    // with the window's bounds.
    CGRect inWindow(UIView& view) { return view.convertRectToView(view.bounds(), nullptr); }

    TestEnvironment environment{DeviceProfile::phone()};
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ui::WelcomeWindowVC> screen;
    std::shared_ptr<UINavigationController> navigation;
};

} // namespace

TEST_F(WelcomeScreenTest, TheTimeOfDayChoosesThePictureAndTheGreetingColour) {
    struct Case {
        int h, m, s, ms;
        std::string_view picture;
        bool alternate;
    };
    // The cases pin the boundaries: 5:59:59 is still night and 6:00:00 morning, 10:59:59 morning
    // and 11:00:01 day, 17:59:59.900 still day, 20:15 evening, and 22:00, 23:59:59 and 3:00 night;
    // the alternate (black) text goes with the morning and day pictures only.
    const Case cases[] = {
        {8, 30, 0, 0, constants::MorningImage, true},   {14, 0, 0, 0, constants::DayImage, true},
        {20, 15, 0, 0, constants::EveningImage, false}, {23, 59, 59, 0, constants::NightImage, false},
        {3, 0, 0, 0, constants::NightImage, false},     {10, 59, 59, 0, constants::MorningImage, true},
        {11, 0, 1, 0, constants::DayImage, true},       {5, 59, 59, 0, constants::NightImage, false},
        {6, 0, 1, 0, constants::MorningImage, true},    {17, 59, 59, 900, constants::DayImage, true},
        {6, 0, 0, 0, constants::MorningImage, true},    {22, 0, 0, 0, constants::NightImage, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.h) + ":" + std::to_string(c.m) + ":" + std::to_string(c.s));
        // Each case pins the clock and then rebuilds the whole screen, so the choice is made under
        // that case's time.
        foundation::FoundationEnvironment::replace({todayAt(c.h, c.m, c.s, c.ms)});
        show();
        ASSERT_TRUE(screen->GreetingImage->image()) << "the picture is missing from the bundle";
        EXPECT_EQ(screen->GreetingImage->image()->name(), c.picture);
        EXPECT_EQ(screen->GreetingLabel->text(), constants::GreetingText);
        EXPECT_EQ(screen->GreetingLabel->textColor(),
                  c.alternate ? ui::AppTheme::AlternateTextColor() : ui::AppTheme::ForegroundColor());
    }
}

TEST_F(WelcomeScreenTest, PictureFillsTheScreenWithTheLogoAboveTheGreeting) {
    show();
    EXPECT_TRUE(screen->IsLaidOut);
    EXPECT_EQ(inWindow(*screen->ContentView), window->bounds());  // from the very top
    EXPECT_EQ(inWindow(*screen->GreetingImage), window->bounds());
    EXPECT_EQ(screen->GreetingImage->contentMode(), UIViewContentMode::ScaleAspectFill);
    CGRect logo = inWindow(*screen->LogoImage);
    CGRect label = inWindow(*screen->GreetingLabel);
    EXPECT_EQ(logo.size, (CGSize{75, 75}));
    EXPECT_DOUBLE_EQ(logo.midX(), window->bounds().midX());
    EXPECT_DOUBLE_EQ(label.midX(), window->bounds().midX());
    // With the label centred 50 points below the window's middle and a 70-point gap above it, the
    // 75-point logo ends at midY + 50 - h/2 - 70, that is midY - 20 - h/2 for a label of height h.
    EXPECT_DOUBLE_EQ(label.midY(), window->bounds().midY() + 50);
    EXPECT_DOUBLE_EQ(logo.maxY(), label.minY() - 70);
    EXPECT_GT(label.width(), 0);
}

TEST_F(WelcomeScreenTest, TheNextScreenComesOnceTwoSecondsAfterTheViewLoaded) {
    const auto beforeLoad = std::chrono::steady_clock::now();
    show();
    // The run loop is turned until a second controller appears, giving up after five seconds.
    ASSERT_TRUE(foundation::RunLoop::runUntil([this] { return navigation->viewControllers().size() > 1; },
                                              std::chrono::seconds(5)));
    // Measured from before show(), so the elapsed time covers the view's load and must be at least
    // Wait.
    EXPECT_GE(std::chrono::steady_clock::now() - beforeLoad, ui::WelcomeWindowVC::Wait);
    EXPECT_NE(navigation->topViewController(), screen);
    // Turning the loop another 100 ms and then finding exactly two controllers shows the push is
    // not repeated, with the welcome screen still at the bottom.
    foundation::RunLoop::runUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_EQ(navigation->viewControllers().front(), screen);
}

TEST_F(WelcomeScreenTest, DisposalReleasesTheViewsButNotThePictures) {
    show();
    // References are taken before dispose, since dispose nulls the screen's own fields.
    auto picture = screen->GreetingImage->image();
    auto label = screen->GreetingLabel;
    screen->dispose();
    EXPECT_EQ(screen->ContentView, nullptr);
    EXPECT_EQ(screen->GreetingImage, nullptr);
    EXPECT_EQ(screen->LogoImage, nullptr);
    EXPECT_EQ(screen->GreetingLabel, nullptr);
    EXPECT_TRUE(label->isDisposed());
    // The label is disposed along with the screen, while the picture it showed outlives it.
    EXPECT_FALSE(picture->isDisposed());
}
