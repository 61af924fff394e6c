/*
 * Builds the three known device profiles by value and picks one by name, from VANTREL_DEVICE, or
 * from the toolkit environment. named compares the name against fresh copies of all three, so the
 * profile it returns has exactly the values its factory makes.
 */
#include "platform/uikit/DeviceProfile.h"

#include "platform/foundation/Error.h"
#include "platform/uikit/UIEnvironment.h"

#include <cstdlib>

namespace vantrel::uikit {

DeviceProfile DeviceProfile::phone() {
    return {"phone", {375, 667}, 2, UIUserInterfaceIdiom::Phone};
}

DeviceProfile DeviceProfile::notchedPhone() {
    // Turned, the notch sits at a side and the status bar is hidden.
    return {"notched", {375, 812}, 3, UIUserInterfaceIdiom::Phone, {44, 0, 34, 0}, {0, 44, 21, 44}};
}

DeviceProfile DeviceProfile::tablet() {
    return {"tablet", {768, 1024}, 2, UIUserInterfaceIdiom::Pad};
}

DeviceProfile DeviceProfile::named(std::string_view name) {
    for (auto profile : {phone(), notchedPhone(), tablet()}) {
        if (profile.name == name) {
            return profile;
        }
    }
    foundation::raiseError("DeviceProfile",
                           "unknown device profile \"" + std::string(name) +
                               "\" (expected phone, notched or tablet)");
}

DeviceProfile DeviceProfile::fromEnvironment() {
    const char* name = std::getenv("VANTREL_DEVICE");
    // An empty value counts as unset, so VANTREL_DEVICE= gives the phone. Any other value must be
    // phone, notched or tablet, or named raises.
    return name && *name ? named(name) : phone();
}

const DeviceProfile& DeviceProfile::current() {
    return UIEnvironment::current().device;
}

} // namespace vantrel::uikit
