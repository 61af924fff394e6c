/*
 * Builds each palette colour anew on every call, from integer components written as 0...255 and
 * scaled to the 0...1 range that UIColor takes.
 */
#include "app/AppTheme.h"

#include "app/AppConstants.h"
#include "platform/uikit/UIKit.h"

namespace vantrel::ui {

using uikit::UIColor;

namespace {

// Components as 0...255, the way the palette is written down.
UIColor rgb(int red, int green, int blue, int alpha = 255) {
    // Dividing by 255.0 keeps the arithmetic in floating point, so TranslucentLight's alpha of 200
    // becomes about 0.784 rather than 0.
    return UIColor::colorWithRed(red / 255.0, green / 255.0, blue / 255.0, alpha / 255.0);
}

} // namespace

UIColor AppTheme::ItemTextColor() { return rgb(255, 255, 255); }
UIColor AppTheme::RootBackground() { return rgb(4, 21, 39); }
UIColor AppTheme::HeaderBackground() { return rgb(18, 100, 163); }
UIColor AppTheme::AccentColor() { return rgb(95, 162, 221); }
UIColor AppTheme::TranslucentLight() { return rgb(240, 240, 240, 200); }

UIColor AppTheme::LoginPattern() {
    // This is the only role built from a bundle picture rather than from components.
    return UIColor::colorWithPatternImage(uikit::UIImage::imageNamed(constants::LoginBackgroundImage));
}

UIColor AppTheme::FieldColor() { return rgb(228, 228, 228); }
UIColor AppTheme::ForegroundColor() { return rgb(255, 255, 255); }
UIColor AppTheme::AlternateTextColor() { return rgb(0, 0, 0); }
UIColor AppTheme::ScreenBackground() { return rgb(240, 240, 240); }

} // namespace vantrel::ui
