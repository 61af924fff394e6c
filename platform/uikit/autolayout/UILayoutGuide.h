#pragma once

#include "platform/uikit/CGGeometry.h"
#include "platform/uikit/autolayout/NSLayoutXAxisAnchor.h"
#include "platform/uikit/autolayout/NSLayoutYAxisAnchor.h"

#include <memory>

namespace vantrel::uikit {

class UIView;

// A rectangle inside a view that constraints can tie views to as if it were
// a view, though it draws nothing and holds nothing: here, the view's
// layout-margins guide (see UIView::layoutMarginsGuide). The view owns it.
class UILayoutGuide {
public:
    explicit UILayoutGuide(std::weak_ptr<UIView> owningView) : owningView_(std::move(owningView)) {}
    UILayoutGuide(const UILayoutGuide&) = delete;
    UILayoutGuide& operator=(const UILayoutGuide&) = delete;

    UIView* owningView() const { return owningView_.lock().get(); }

    NSLayoutYAxisAnchor topAnchor() const { return {owningView_, this, NSLayoutAttribute::Top}; }
    NSLayoutYAxisAnchor bottomAnchor() const { return {owningView_, this, NSLayoutAttribute::Bottom}; }
    NSLayoutXAxisAnchor leadingAnchor() const { return {owningView_, this, NSLayoutAttribute::Leading}; }
    NSLayoutXAxisAnchor trailingAnchor() const { return {owningView_, this, NSLayoutAttribute::Trailing}; }

    // The owning view's bounds less its margins (and its safe area, for a
    // controller's root view), in the view's coordinates, as they stand now.
    CGRect layoutFrame() const;

private:
    std::weak_ptr<UIView> owningView_;
};

} // namespace vantrel::uikit
