/*
 * Answers the screen's geometry from the current device profile, swapping the portrait width and
 * height while the interface is in landscape.
 */
#include "platform/uikit/UIScreen.h"

#include "platform/uikit/DeviceProfile.h"
#include "platform/uikit/UIApplication.h"

namespace vantrel::uikit {

UIScreen& UIScreen::mainScreen() {
    static UIScreen screen;
    return screen;
}

// Only the two landscape orientations turn the screen; every other value reads as portrait.
bool UIScreen::landscape() {
    UIInterfaceOrientation orientation = UIApplication::sharedApplication().interfaceOrientation();
    return orientation == UIInterfaceOrientation::LandscapeLeft || orientation == UIInterfaceOrientation::LandscapeRight;
}

CGRect UIScreen::bounds() const {
    CGSize portrait = DeviceProfile::current().screenSize;
    // A 390 by 844 profile gives bounds of 844 by 390 in landscape.
    return {{0, 0}, landscape() ? CGSize{portrait.height, portrait.width} : portrait};
}

CGFloat UIScreen::scale() const {
    return DeviceProfile::current().scale;
}

CGRect UIScreen::nativeBounds() const {
    return {{0, 0}, DeviceProfile::current().nativeSize()};
}

UIEdgeInsets UIScreen::safeAreaInsets() const {
    return DeviceProfile::current().safeArea(landscape());
}

} // namespace vantrel::uikit
