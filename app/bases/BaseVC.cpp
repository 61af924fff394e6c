#include "app/bases/BaseVC.h"

namespace vantrel::ui {

void BaseVCClass::Register(runtime::ClassRegistry& registry) {
    // The view-loaded handling is virtual, so each screen's own runs.
    registry.registerClass(runtime::NativeClass(std::string(NativeName), "UIViewController")
                               .method("viewDidLoad", &uikit::UIViewController::viewDidLoad));
}

} // namespace vantrel::ui
