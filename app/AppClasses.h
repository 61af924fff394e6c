#pragma once

#include "platform/runtime/ClassRegistry.h"
#include "platform/uikit/UIKitClasses.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantrel::ui {

// The app's UI classes in the platform's class registry. Each class
// contributes its own registration (a static Register beside a NativeName);
// the one ordered list of them is here, and registration follows it, after
// UIKit's classes and before the application loop seals the registry.
class AppClasses {
public:
    AppClasses() = delete;

    struct Entry {
        std::string_view nativeName;
        void (*registerInto)(runtime::ClassRegistry& registry);
    };

    // In registration order: a class comes after its superclass.
    static const std::vector<Entry>& Entries();

    // Registers every entry into the shared registry; later calls do nothing.
    static void RegisterAll();

    // A new object of a registered app class, paired with its native object,
    // so that the platform reaches it through its selectors.
    template <class T, class... Args>
    static std::shared_ptr<T> Make(Args&&... args) {
        RegisterAll();
        return uikit::UIKitClasses::registry().adopt(std::make_unique<T>(std::forward<Args>(args)...), T::NativeName);
    }
};

} // namespace vantrel::ui
