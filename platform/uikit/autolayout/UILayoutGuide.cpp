/*
 * Gives the guide's frame as its owning view's bounds inset by the margins-guide insets, or an
 * empty CGRect once the view is gone.
 */
#include "platform/uikit/autolayout/UILayoutGuide.h"

#include "platform/uikit/UIView.h"
#include "platform/uikit/autolayout/LayoutGuides.h"

namespace vantrel::uikit {

CGRect UILayoutGuide::layoutFrame() const {
    UIView* view = owningView();
    if (!view) {
        return {};
    }
    return UIEdgeInsetsInsetRect(view->bounds(), LayoutGuides::marginsGuideInsets(*view));
}

} // namespace vantrel::uikit
