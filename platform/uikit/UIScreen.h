#pragma once

#include "platform/foundation/NSObject.h"
#include "platform/uikit/CGGeometry.h"
#include "platform/uikit/UIEdgeInsets.h"

namespace vantrel::uikit {

// The one screen, as the current device profile describes it and as the
// interface is turned (UIApplication::interfaceOrientation). Read anew on
// every call, so a profile chosen by a test takes effect at once.
class UIScreen : public foundation::NSObject {
public:
    static UIScreen& mainScreen();

    // Points, origin at zero, wide while the interface is in landscape.
    CGRect bounds() const;
    CGFloat scale() const;
    // Pixels, portrait whatever the interface's turn.
    CGRect nativeBounds() const;

    // What the device keeps clear at each edge of the bounds, as the
    // interface is turned (see DeviceProfile::safeArea). The top is the
    // status bar's height: none while the bar is hidden.
    UIEdgeInsets safeAreaInsets() const;

private:
    UIScreen() = default;

    static bool landscape();
};

} // namespace vantrel::uikit
