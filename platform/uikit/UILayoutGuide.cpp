/*
 * Computes a layout guide's rectangle as its owning view's bounds less the engine's margin insets.
 */
#include "platform/uikit/UILayoutGuide.h"

#include "platform/uikit/LayoutEngine.h"
#include "platform/uikit/UIView.h"

namespace vantrel::uikit {

CGRect UILayoutGuide::layoutFrame() const {
    UIView* view = owningView();
    if (!view) {
        return {};
    }
    return UIEdgeInsetsInsetRect(view->bounds(), LayoutEngine::marginsGuideInsets(*view));
}

} // namespace vantrel::uikit
