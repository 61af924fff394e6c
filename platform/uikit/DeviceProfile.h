#pragma once

#include "platform/uikit/CGGeometry.h"

#include <string>
#include <string_view>

namespace vantrel::uikit {

// Only phone and pad are told apart.
enum class UIUserInterfaceIdiom : int {
    Phone = 0,
    Pad = 1,
};

// The device the process pretends to run on: screen size in points, pixel
// scale and idiom. Chosen at start (VANTREL_DEVICE=phone|notched|tablet,
// phone when unset); tests and snapshot tools lay screens out for each device
// through the toolkit's environment (UIEnvironment).
struct DeviceProfile {
    std::string name;
    CGSize screenSize;  // points, portrait
    CGFloat scale = 1;  // pixels per point
    UIUserInterfaceIdiom idiom = UIUserInterfaceIdiom::Phone;
    CGFloat statusBarHeight = 20;  // points; taller beside a notch
    CGFloat homeIndicatorHeight = 0;  // points kept clear at the bottom of a notched screen

    CGSize nativeSize() const { return {screenSize.width * scale, screenSize.height * scale}; }

    static DeviceProfile phone();
    static DeviceProfile notchedPhone();
    static DeviceProfile tablet();

    // By the names VANTREL_DEVICE takes; an unknown name raises an Error.
    static DeviceProfile named(std::string_view name);

    // The profile VANTREL_DEVICE names, phone when it is unset or empty.
    static DeviceProfile fromEnvironment();

    // The toolkit environment's device (see UIEnvironment).
    static const DeviceProfile& current();
};

} // namespace vantrel::uikit
