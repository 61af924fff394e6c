#pragma once

#include "platform/uikit/UIKit.h"

namespace vantrel::ui {

// The app's palette. Screens take their colours from the ten roles here
// (apart from the platform's predefined colours for indicators and boxes).
// Every read builds the colour anew, so the palette can be read at any time,
// also before any screen exists.
class AppTheme {
public:
    AppTheme() = delete;

    static uikit::UIColor BoxColor() { return uikit::UIColor::whiteColor(); }
    static uikit::UIColor IndicatorColor() { return uikit::UIColor::grayColor(); }
    static uikit::UIColor ItemTextColor();
    static uikit::UIColor SeparatorColor() { return uikit::UIColor::grayColor(); }
    // The side menu shares the main container's backdrop.
    static uikit::UIColor MenuBackground() { return RootBackground(); }
    static uikit::UIColor RootBackground();
    static uikit::UIColor HeaderBackground();
    static uikit::UIColor AccentColor();
    static uikit::UIColor TranslucentLight();
    // Tiles the login screen's background picture.
    static uikit::UIColor LoginPattern();
    static uikit::UIColor FieldColor();
    static uikit::UIColor ForegroundColor();
    static uikit::UIColor AlternateTextColor();
    static uikit::UIColor ClearColor() { return uikit::UIColor::clearColor(); }
    static uikit::UIColor ScreenBackground();
};

} // namespace vantrel::ui
