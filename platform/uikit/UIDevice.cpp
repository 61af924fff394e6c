/*
 * The one device is a function-local static, made on first use and shared by every caller.
 */
#include "platform/uikit/UIDevice.h"

namespace vantrel::uikit {

UIDevice& UIDevice::currentDevice() {
    static UIDevice device;
    return device;
}

} // namespace vantrel::uikit
