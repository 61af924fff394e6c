#pragma once

#include "platform/runtime/ClassRegistry.h"

namespace vantrel::uikit {

// UIKit's place in the class registry: the platform's own native classes
// (UIResponder, UIView, UIWindow, UIViewController, UINavigationController,
// UIApplication...) and the protocols it asks app objects about
// (UIApplicationDelegate), registered once into the shared registry.
//
// The app's classes name these as their superclasses, so the app asks for
// registry() before it registers its own; UIKit does the same wherever it
// reaches the registry. The controller classes export the life-cycle and
// rotation notices, answered by the UIViewController virtuals, so that a
// registered app controller that exports none of its own still answers them.
class UIKitClasses {
public:
    // The shared registry, with UIKit's classes in it.
    static runtime::ClassRegistry& registry();

private:
    static void registerInto(runtime::ClassRegistry& registry);
};

} // namespace vantrel::uikit
