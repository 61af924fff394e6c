#include "platform/uikit/autolayout/LayoutConflicts.h"

#include "platform/foundation/DiagnosticLog.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/autolayout/LayoutNode.h"
#include "platform/uikit/autolayout/NSLayoutConstraint.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace vantrel::uikit {

using layout::Constraint;
using layout::Expression;
using layout::Priority;
using layout::Relation;

// Holding the constraint weakly keeps the describer from keeping it alive, and reading its
// description at call time shows its current constant. shared_from_this needs the constraint to be
// owned by a shared_ptr.
Constraint::Describer LayoutConflicts::describer(const NSLayoutConstraint& constraint) {
    // Its constant may have changed since it was made.
    return [weak = std::weak_ptr(constraint.shared_from_this())] {
        auto named = weak.lock();
        return named ? named->description() : std::string("<gone constraint>");
    };
}

// --- App constraints

void LayoutConflicts::add(NSLayoutConstraint& constraint, UIView& in) {
    // solved_ must already be built; the engine builds it before calling add.
    const Constraint& solved = *constraint.solved_;
    // The constraint is not active yet at this point, so enforce counts it as a candidate. Only
    // newer constraints are broken before it is.
    if (!enforce([&] { return solver_.addConstraint(solved); }, in, &constraint)) {
        // It goes in broken.
        standIn(constraint);
        reportBroken(constraint);
    }
}

void LayoutConflicts::remove(NSLayoutConstraint& constraint) {
    if (constraint.standIn_) {
        solver_.removeConstraint(*constraint.standIn_);
        std::erase(broken_, &constraint);
        constraint.standIn_.reset();
    } else {
        solver_.removeConstraint(*constraint.solved_);
    }
}

void LayoutConflicts::constantChanged(NSLayoutConstraint& constraint) {
    const Constraint& solved = *constraint.solved_;
    // A constant that is not finite is only logged; the solver keeps the old one.
    if (!std::isfinite(constraint.constant_)) {
        reportNotFinite(solved, constraint.constant_);
    } else if (constraint.standIn_) {
        // A broken one is tried again at the next pass.
        solver_.setConstant(solved, constraint.constant_);
        solver_.setConstant(*constraint.standIn_, constraint.constant_);
    } else if (!enforce([&] { return solver_.setConstant(solved, constraint.constant_); },
                        *constraint.firstItem(), &constraint)) {
        // The constraint was itself the candidate that had to give way, or nothing could. It is
        // broken with its new constant in both copies.
        demote(constraint);
        solver_.setConstant(solved, constraint.constant_);
        solver_.setConstant(*constraint.standIn_, constraint.constant_);
        reportBroken(constraint);
    }
}

void LayoutConflicts::retryBroken() {
    if (broken_.empty()) {
        return;
    }
    // The oldest first: of two that cannot both hold, the newer stays broken.
    std::vector<NSLayoutConstraint*> broken = broken_;
    // Putting back the older constraints first means that, of two that cannot both hold, the newer
    // one stays broken.
    std::sort(broken.begin(), broken.end(),
              [](const NSLayoutConstraint* a, const NSLayoutConstraint* b) { return a->sequence_ < b->sequence_; });
    for (NSLayoutConstraint* constraint : broken) {
        restore(*constraint);
    }
}

bool LayoutConflicts::enforce(const std::function<bool()>& attempt, UIView& in, NSLayoutConstraint* incoming) {
    if (attempt()) {
        return true;
    }
    // The search covers the whole tree of the view that the change concerns.
    std::vector<NSLayoutConstraint*> candidates = breakable(in);
    // An incoming constraint that is already active is found by breakable itself when it is
    // required and unbroken.
    if (incoming && !incoming->active_) {
        candidates.push_back(incoming);
    }
    // Newest first: each candidate is tried alone, so a conflict that only two breaks together
    // would solve is not solved here.
    std::sort(candidates.begin(), candidates.end(),
              [](const NSLayoutConstraint* a, const NSLayoutConstraint* b) { return a->sequence_ > b->sequence_; });
    for (NSLayoutConstraint* candidate : candidates) {
        // Every newer candidate failed alone; older ones are not tried.
        if (candidate == incoming) {
            // The caller breaks it.
            return false;
        }
        demote(*candidate);
        if (attempt()) {
            reportBroken(*candidate);
            return true;
        }
        // A candidate that did not help is put back before the next one is tried.
        restore(*candidate);
    }
    return false;
}

std::vector<NSLayoutConstraint*> LayoutConflicts::breakable(UIView& in) {
    std::vector<NSLayoutConstraint*> found;
    // The search starts at the top of the tree, whatever view was passed in.
    std::vector<UIView*> pending{&in.top()};
    while (!pending.empty()) {
        UIView* view = pending.back();
        pending.pop_back();
        LayoutNode* node = view->layoutNode_.get();
        // An unjoined view is skipped together with its whole subtree, because its subviews are
        // only pushed below.
        if (!node || !node->joined) {
            continue;
        }
        for (const auto& constraint : node->constraints) {
            // Each once: from the node of its first view.
            if (constraint->firstNode_ == node && !constraint->standIn_ &&
                constraint->priority_ >= UILayoutPriorityRequired) {
                found.push_back(constraint.get());
            }
        }
        for (const auto& subview : view->subviews_) {
            pending.push_back(subview.get());
        }
    }
    return found;
}

void LayoutConflicts::demote(NSLayoutConstraint& constraint) {
    solver_.removeConstraint(*constraint.solved_);
    standIn(constraint);
}

void LayoutConflicts::standIn(NSLayoutConstraint& constraint) {
    constraint.standIn_.emplace(constraint.solved_->expression(), Relation::equal, Expression(), Priority::broken,
                                describer(constraint));
    solver_.addConstraint(*constraint.standIn_);
    // Each call adds one more entry; callers only call it for constraints not already listed.
    broken_.push_back(&constraint);
}

bool LayoutConflicts::restore(NSLayoutConstraint& constraint) {
    solver_.removeConstraint(*constraint.standIn_);
    // restore and demote assume the constraint is broken: standIn_ is dereferenced.
    if (!solver_.addConstraint(*constraint.solved_)) {
        // Below required it always holds.
        solver_.addConstraint(*constraint.standIn_);
        return false;
    }
    constraint.standIn_.reset();
    std::erase(broken_, &constraint);
    return true;
}

// --- The engine's own equations

void LayoutConflicts::addOwn(Constraint& constraint, UIView& view) {
    // An own equation that is not finite stays out of the solver entirely.
    if (!constraint.finite()) {
        reportNotFinite(constraint);
    } else if (!enforce([&] { return solver_.addConstraint(constraint); }, view, nullptr)) {
        giveWay(constraint);
    }
}

void LayoutConflicts::setOwnConstant(Constraint& constraint, double constant, UIView& view) {
    if (!std::isfinite(constant)) {
        reportNotFinite(constraint, constant);
    } else if (!enforce([&] { return solver_.setConstant(constraint, constant); }, view, nullptr)) {
        // The refused equation is taken out and given its new constant, so that giveWay copies it
        // with that value.
        solver_.removeConstraint(constraint);
        solver_.setConstant(constraint, constant);
        giveWay(constraint);
    }
}

void LayoutConflicts::removeOwn(std::vector<Constraint>& constraints) {
    for (const Constraint& constraint : constraints) {
        solver_.removeConstraint(constraint);
    }
    // The vector is cleared so that anchor and the guides can fill it again.
    constraints.clear();
}

void LayoutConflicts::giveWay(Constraint& constraint) {
    // Only the engine's own equations disagree: the newest gives way, below
    // required for as long as it is in.
    std::string description = constraint.debugDescription();
    // The caller's constraint is overwritten in place, so its owner's vector now holds the broken
    // copy, and removeOwn later takes that copy out.
    constraint = Constraint(constraint.expression(), Relation::equal, Expression(), Priority::broken, description);
    solver_.addConstraint(constraint);
    reportBroken(description);
}

// --- The diagnostic log

void LayoutConflicts::reportBroken(const NSLayoutConstraint& constraint) {
    reportBroken(constraint.description());
}

void LayoutConflicts::reportBroken(const std::string& description) {
    foundation::DiagnosticLog::write("Layout: required constraint " + description +
                                     " conflicts with the constraints in force; it is broken (kept at priority "
                                     "999) while the conflict lasts");
}

void LayoutConflicts::reportNotFinite(const Constraint& constraint) {
    foundation::DiagnosticLog::write("Layout: constraint " + constraint.debugDescription() +
                                     " has a number that is not finite or a priority not above 0; it is not added");
}

void LayoutConflicts::reportNotFinite(const Constraint& constraint, double constant) {
    foundation::DiagnosticLog::write("Layout: constant " + std::to_string(constant) + " for constraint " +
                                     constraint.debugDescription() +
                                     " is not a finite number; the constraint keeps its constant");
}

} // namespace vantrel::uikit
