#pragma once

#include "platform/foundation/NSObject.h"
#include "platform/uikit/autolayout/NSLayoutAnchor.h"
#include "platform/uikit/autolayout/solver/Constraint.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::uikit {

class LayoutNode;

// How strongly a constraint holds; what cannot hold at the required priority
// is broken while it cannot (see LayoutConflicts).
using UILayoutPriority = float;
inline constexpr UILayoutPriority UILayoutPriorityRequired = 1000;
inline constexpr UILayoutPriority UILayoutPriorityDefaultHigh = 750;
inline constexpr UILayoutPriority UILayoutPriorityDefaultLow = 250;

// `first = second + constant`, or `first = constant` for a size, between
// anchors of views (NSLayoutAnchor makes them). Inactive when made; while
// active it takes part in laying out its views, which keep it alive, and its
// constant may change, which moves the views at the next layout pass.
// Disposing it releases the caller's object and leaves it in force. Made with
// std::make_shared; main thread only.
class NSLayoutConstraint : public foundation::NSObject,
                           public std::enable_shared_from_this<NSLayoutConstraint> {
public:
    NSLayoutConstraint(NSLayoutAnchor first, std::optional<NSLayoutAnchor> second, CGFloat constant);

    // Activates all of them in one step, in their order, after checking them
    // all: raises an Error, activating none, when one names a view that has
    // gone or two views without a common ancestor. Active ones are left as
    // they are.
    static void activateConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints);
    static void deactivateConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints);

    bool isActive() const { return active_; }
    void setActive(bool active);

    const NSLayoutAnchor& firstAnchor() const { return first_; }
    // None for a size equal to a constant.
    const std::optional<NSLayoutAnchor>& secondAnchor() const { return second_; }
    // The anchors' views (a guide's owning view for a guide's anchor).
    UIView* firstItem() const { return first_.view(); }
    UIView* secondItem() const { return second_ ? second_->view() : nullptr; }
    CGFloat multiplier() const { return 1; }

    CGFloat constant() const { return constant_; }
    void setConstant(CGFloat constant);

    // Required until set. Raises an Error while the constraint is active.
    UILayoutPriority priority() const { return priority_; }
    void setPriority(UILayoutPriority priority);

    // "<UIView 0x55d0c8>.bottom == <UIView 0x55d0e0>.bottom - 1", with
    // " @250" after it when not required.
    std::string description() const;

private:
    friend class LayoutConflicts;
    friend class LayoutEngine;

    NSLayoutAnchor first_;
    std::optional<NSLayoutAnchor> second_;
    CGFloat constant_;
    UILayoutPriority priority_ = UILayoutPriorityRequired;
    // The order constraints were made in.
    std::uint64_t sequence_;
    bool active_ = false;
    // The engine's form of it and the nodes of its views, while active.
    std::optional<layout::Constraint> solved_;
    // While broken: what stands in the solver for it, at priority 999.
    std::optional<layout::Constraint> standIn_;
    LayoutNode* firstNode_ = nullptr;
    LayoutNode* secondNode_ = nullptr;
};

} // namespace vantrel::uikit
