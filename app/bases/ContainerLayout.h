#pragma once

#include "platform/uikit/UIKit.h"

#include <functional>
#include <memory>
#include <vector>

namespace vantrel::ui {

using Constraints = std::vector<std::shared_ptr<uikit::NSLayoutConstraint>>;

// The layout pattern every screen and cell shares: the container goes into
// its parent with its edges pinned there by the margins (the top to the
// given anchor, which may be the parent's or one of its guides'), and those
// four constraints are activated together with the owner's own, in one step.
// The owner's constraints are made once the container is in place.
void PlaceContainer(const std::shared_ptr<uikit::UIView>& container, const std::shared_ptr<uikit::UIView>& parent,
                    const uikit::NSLayoutYAxisAnchor& top, const uikit::UIEdgeInsets& insets,
                    const std::function<Constraints()>& createOwn);

} // namespace vantrel::ui
