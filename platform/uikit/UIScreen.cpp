#include "platform/uikit/UIScreen.h"

#include "platform/uikit/DeviceProfile.h"

namespace vantrel::uikit {

UIScreen& UIScreen::mainScreen() {
    static UIScreen screen;
    return screen;
}

CGRect UIScreen::bounds() const {
    return {{0, 0}, DeviceProfile::current().screenSize};
}

CGFloat UIScreen::scale() const {
    return DeviceProfile::current().scale;
}

CGRect UIScreen::nativeBounds() const {
    return {{0, 0}, DeviceProfile::current().nativeSize()};
}

} // namespace vantrel::uikit
