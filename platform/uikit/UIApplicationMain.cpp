#include "platform/uikit/UIApplicationMain.h"

#include "platform/foundation/Error.h"
#include "platform/uikit/UIApplication.h"

namespace vantrel::uikit {

int UIApplicationMain(int, char*[], const std::optional<std::string>& principalClassName,
                      const std::string& delegateClassName) {
    // The one application object is the platform's own; a subclass cannot
    // stand in for it.
    if (principalClassName && *principalClassName != "UIApplication") {
        foundation::raiseError("UIApplication",
                               "the principal class must be UIApplication, not " + *principalClassName);
    }
    return UIApplication::sharedApplication().runMain(delegateClassName);
}

} // namespace vantrel::uikit
