/*
 * Checks the application palette. Every colour member of AppTheme is read twice and compared with
 * a fixed value, and the login pattern must wrap a bundled, non-empty image and compare equal
 * across reads. The rgb helper turns 0–255 channel values into the fractions UIColor takes, so
 * expectations read as byte triples.
 */
#include "app/AppTheme.h"
#include "platform/uikit/UIKit.h"

#include <gtest/gtest.h>

using vantrel::ui::AppTheme;
using vantrel::uikit::UIColor;

namespace {

UIColor rgb(int red, int green, int blue, int alpha = 255) {
    // Each channel is divided by 255.0 so the division is in floating point; alpha defaults to
    // 255, which gives 1.0, fully opaque.
    return UIColor::colorWithRed(red / 255.0, green / 255.0, blue / 255.0, alpha / 255.0);
}

} // namespace

// Each member, read twice, gives the palette's colour both times: a read
// builds it anew and nothing read before changes it.
TEST(ThemeTest, MembersHoldThePalette) {
    struct Case {
        const char* member;
        UIColor (*read)();
        UIColor expected;
    };
    // MenuBackground is expected to equal whatever RootBackground returns rather than a triple of
    // its own, so the two stay tied together.
    const Case cases[] = {
        {"BoxColor", &AppTheme::BoxColor, UIColor::whiteColor()},
        {"IndicatorColor", &AppTheme::IndicatorColor, UIColor::grayColor()},
        {"ItemTextColor", &AppTheme::ItemTextColor, rgb(255, 255, 255)},
        {"SeparatorColor", &AppTheme::SeparatorColor, UIColor::grayColor()},
        {"MenuBackground", &AppTheme::MenuBackground, AppTheme::RootBackground()},
        {"RootBackground", &AppTheme::RootBackground, rgb(4, 21, 39)},
        {"HeaderBackground", &AppTheme::HeaderBackground, rgb(18, 100, 163)},
        {"AccentColor", &AppTheme::AccentColor, rgb(95, 162, 221)},
        {"TranslucentLight", &AppTheme::TranslucentLight, rgb(240, 240, 240, 200)},
        {"FieldColor", &AppTheme::FieldColor, rgb(228, 228, 228)},
        {"ForegroundColor", &AppTheme::ForegroundColor, rgb(255, 255, 255)},
        {"AlternateTextColor", &AppTheme::AlternateTextColor, rgb(0, 0, 0)},
        {"ClearColor", &AppTheme::ClearColor, UIColor::clearColor()},
        {"ScreenBackground", &AppTheme::ScreenBackground, rgb(240, 240, 240)},
    };
    for (const Case& c : cases) {
        const UIColor first = c.read();
        const UIColor second = c.read();
        EXPECT_EQ(first, c.expected) << c.member;
        EXPECT_EQ(second, c.expected) << c.member << " read again";
    }
    // 200/255 is about 0.784, so this checks the translucent colour's alpha directly, within
    // 0.001, besides the equality above.
    EXPECT_NEAR(AppTheme::TranslucentLight().alpha(), 0.784, 0.001);
}

TEST(ThemeTest, LoginPatternTilesTheBundledBackground) {
    UIColor pattern = AppTheme::LoginPattern();
    // ASSERT ends the test here, so the size read below never goes through a missing image.
    ASSERT_TRUE(pattern.patternImage()) << "the background picture is missing from the bundle";
    EXPECT_GT(pattern.patternImage()->size().width, 0);
    EXPECT_EQ(pattern, AppTheme::LoginPattern());
}
