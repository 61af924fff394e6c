#include "platform/uikit/UILayoutGuide.h"

#include "platform/uikit/LayoutEngine.h"
#include "platform/uikit/UIView.h"

namespace vantrel::uikit {

CGRect UILayoutGuide::layoutFrame() const {
    UIView* view = owningView();
    if (!view) {
        return {};
    }
    UIEdgeInsets insets = LayoutEngine::marginsGuideInsets(*view);
    CGRect bounds = view->bounds();
    return {bounds.minX() + insets.left, bounds.minY() + insets.top, bounds.width() - insets.left - insets.right,
            bounds.height() - insets.top - insets.bottom};
}

} // namespace vantrel::uikit
