#pragma once

#include "platform/uikit/UIKit.h"

#include <memory>

namespace vantrel::ui {

// The side menu's own stack of lists, apart from the window's.
class MenuNavigationController : public uikit::UINavigationController {
public:
    explicit MenuNavigationController(std::shared_ptr<uikit::UIViewController> rootViewController)
        : UINavigationController(std::move(rootViewController)) {}
};

} // namespace vantrel::ui
