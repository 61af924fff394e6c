#pragma once

#include "platform/foundation/NSObject.h"
#include "platform/uikit/DeviceProfile.h"

namespace vantrel::uikit {

// The physical orientation of the device, not of the interface.
enum class UIDeviceOrientation : int {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    FaceUp = 5,
    FaceDown = 6,
};

class UIDevice : public foundation::NSObject {
public:
    static UIDevice& currentDevice();

    UIUserInterfaceIdiom userInterfaceIdiom() const { return DeviceProfile::current().idiom; }

    UIDeviceOrientation orientation() const { return orientation_; }
    // What the orientation sensor reports; set by tests and tools.
    void setOrientation(UIDeviceOrientation orientation) { orientation_ = orientation; }

private:
    UIDevice() = default;

    UIDeviceOrientation orientation_ = UIDeviceOrientation::Portrait;
};

} // namespace vantrel::uikit
