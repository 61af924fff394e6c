#pragma once

#include "platform/uikit/CGGeometry.h"
#include "platform/uikit/UIEdgeInsets.h"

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
    // What the screen keeps clear of the interface at each edge, in points,
    // as the interface is turned: the status bar at the top (none where the
    // top is zero: the bar is hidden), the notch at the sides, the home
    // indicator's strip at the bottom.
    UIEdgeInsets portraitSafeArea{20, 0, 0, 0};
    UIEdgeInsets landscapeSafeArea{20, 0, 0, 0};

    const UIEdgeInsets& safeArea(bool landscape) const { return landscape ? landscapeSafeArea : portraitSafeArea; }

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
