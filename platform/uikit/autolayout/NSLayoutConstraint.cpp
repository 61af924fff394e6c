/*
 * Implements NSLayoutConstraint by handing activation, deactivation and constant changes to the
 * shared LayoutEngine, while the constraint keeps its anchors, constant, priority and a creation
 * sequence number. setActive(true) uses shared_from_this, so a constraint must already be owned by
 * a shared_ptr before it is activated that way.
 */
#include "platform/uikit/autolayout/NSLayoutConstraint.h"

#include "platform/foundation/Error.h"
#include "platform/uikit/autolayout/LayoutEngine.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace vantrel::uikit {
namespace {

// Constraints made later count as newer when the engine picks one to break.
std::uint64_t nextSequence() {
    // Pre-incremented from 0, so the first constraint made gets 1 and each later one gets a larger
    // number.
    static std::uint64_t made = 0;
    return ++made;
}

std::string number(double value) {
    char text[32];
    // %g drops trailing zeros, so 8.0 prints as "8" and 0.5 as "0.5".
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

} // namespace

NSLayoutConstraint::NSLayoutConstraint(NSLayoutAnchor first, std::optional<NSLayoutAnchor> second,
                                       CGFloat constant)
    : first_(std::move(first)), second_(std::move(second)), constant_(constant), sequence_(nextSequence()) {}

void NSLayoutConstraint::activateConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints) {
    LayoutEngine::shared().activate(constraints);
}

void NSLayoutConstraint::deactivateConstraints(
    const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints) {
    for (const auto& constraint : constraints) {
        // Null entries in the list are skipped.
        if (constraint) {
            LayoutEngine::shared().deactivate(*constraint);
        }
    }
}

void NSLayoutConstraint::setActive(bool active) {
    if (active) {
        // shared_from_this throws std::bad_weak_ptr when no shared_ptr owns this object.
        LayoutEngine::shared().activate({shared_from_this()});
    } else {
        LayoutEngine::shared().deactivate(*this);
    }
}

void NSLayoutConstraint::setConstant(CGFloat constant) {
    constant_ = constant;
    // The engine is told only after the new value is stored.
    LayoutEngine::shared().constantChanged(*this);
}

void NSLayoutConstraint::setPriority(UILayoutPriority priority) {
    // Only an active constraint refuses a priority change; an inactive one takes any value.
    if (active_) {
        foundation::raiseError("NSLayoutConstraint",
                               "cannot change the priority of the active constraint " + description());
    }
    priority_ = priority;
}

std::string NSLayoutConstraint::description() const {
    std::string text = first_.description() + " == ";
    if (second_) {
        text += second_->description();
        if (constant_ != 0) {
            // The sign is printed as the operator: -1 gives "... - 1", 8 gives "... + 8", and 0
            // adds nothing.
            text += (constant_ < 0 ? " - " : " + ") + number(std::fabs(constant_));
        }
    } else {
        text += number(constant_);
    }
    // Required (1000) is left unwritten; 250 appends " @250".
    if (priority_ < UILayoutPriorityRequired) {
        text += " @" + number(priority_);
    }
    return text;
}

} // namespace vantrel::uikit
