#include "app/StartupChain.h"

namespace vantrel::ui {

// The chain ends on an empty screen until the main container is built into
// this tree; its definition then replaces this one.
std::shared_ptr<uikit::UIViewController> MakeScreenAfterWelcome() { return std::make_shared<uikit::UIViewController>(); }

} // namespace vantrel::ui
