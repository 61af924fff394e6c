/*
 * Pins a container into its parent and activates the four edge constraints together with the
 * owner's own in one call.
 */
#include "app/bases/ContainerLayout.h"

namespace vantrel::ui {

void PlaceContainer(const std::shared_ptr<uikit::UIView>& container, const std::shared_ptr<uikit::UIView>& parent,
                    const uikit::NSLayoutYAxisAnchor& top, const uikit::UIEdgeInsets& insets,
                    const std::function<Constraints()>& createOwn) {
    // Without this, the autoresizing mask would add constraints that fight the pinned edges.
    container->setTranslatesAutoresizingMaskIntoConstraints(false);
    parent->addSubview(container);
    // Trailing and bottom insets are negated because they measure inward from the far edges: an
    // inset of 8 gives -8.
    Constraints constraints{
        container->topAnchor().constraintEqualToAnchor(top, insets.top),
        container->leadingAnchor().constraintEqualToAnchor(parent->leadingAnchor(), insets.left),
        container->trailingAnchor().constraintEqualToAnchor(parent->trailingAnchor(), -insets.right),
        container->bottomAnchor().constraintEqualToAnchor(parent->bottomAnchor(), -insets.bottom),
    };
    Constraints own = createOwn();
    constraints.insert(constraints.end(), own.begin(), own.end());
    uikit::NSLayoutConstraint::activateConstraints(constraints);
}

} // namespace vantrel::ui
