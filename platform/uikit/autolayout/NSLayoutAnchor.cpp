/*
 * Names an anchor for diagnostic messages and makes constraints between anchors.
 */
#include "platform/uikit/autolayout/NSLayoutAnchor.h"

#include "platform/uikit/autolayout/LayoutEngine.h"
#include "platform/uikit/autolayout/NSLayoutConstraint.h"

namespace vantrel::uikit {

std::string NSLayoutAnchor::description() const {
    // Indexed by attribute_, so this order must follow the attribute enumeration's order.
    static constexpr const char* names[] = {"top", "bottom", "leading", "trailing",
                                            "centerX", "centerY", "width", "height"};
    UIView* view = this->view();
    // An anchor whose view no longer exists prints as <gone>.
    std::string item = view ? LayoutEngine::describe(*view) : "<gone>";
    if (guide_) {
        item += ".layoutMarginsGuide";
    }
    return item + "." + names[static_cast<int>(attribute_)];
}

std::shared_ptr<NSLayoutConstraint> NSLayoutAnchor::constraintEqualTo(const NSLayoutAnchor* other,
                                                                      CGFloat constant) const {
    // A null other leaves the second anchor empty, and the constant is passed on as given.
    std::optional<NSLayoutAnchor> second;
    if (other) {
        second = *other;
    }
    return std::make_shared<NSLayoutConstraint>(*this, std::move(second), constant);
}

} // namespace vantrel::uikit
