#pragma once

#include "platform/runtime/ClassRegistry.h"
#include "platform/runtime/NativeClass.h"
#include "platform/uikit/UIKit.h"

#include <memory>
#include <string>
#include <string_view>

namespace vantrel::ui {

// The side menu's own stack of lists, apart from the window's.
class MenuNavigationController : public uikit::UINavigationController {
public:
    static constexpr std::string_view NativeName = "Vantrel_UI_MenuNavigationController";
    // Exports nothing of its own; the app makes its objects with their root.
    static void Register(runtime::ClassRegistry& registry) {
        registry.registerClass(runtime::NativeClass(std::string(NativeName), "UINavigationController"));
    }

    explicit MenuNavigationController(std::shared_ptr<uikit::UIViewController> rootViewController)
        : UINavigationController(std::move(rootViewController)) {}
};

} // namespace vantrel::ui
