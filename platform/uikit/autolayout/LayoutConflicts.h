#pragma once

#include "platform/uikit/autolayout/solver/Constraint.h"
#include "platform/uikit/autolayout/solver/Solver.h"

#include <functional>
#include <string>
#include <vector>

namespace vantrel::uikit {

class NSLayoutConstraint;
class UIView;

// What gives way when the required equations cannot all hold. The engine's
// own equations (frames held by autoresizing, margins guides) always hold;
// the newest app constraint (the one made last) whose breaking lets the rest
// hold is broken: the same one whatever the order of activation or of the
// changes that led there. It stays in at priority 999, with one line naming
// it on the diagnostic log, and is tried again at each pass until it holds.
// Every required equation goes into the solver through here.
class LayoutConflicts {
public:
    explicit LayoutConflicts(layout::Solver& solver) : solver_(solver) {}

    // Names an app constraint as it stands when a line is written.
    static layout::Constraint::Describer describer(const NSLayoutConstraint& constraint);

    // --- App constraints.
    // Adds the active constraint's equation; breaks it when it cannot hold.
    void add(NSLayoutConstraint& constraint, UIView& in);
    // Takes out whichever of its equation and its stand-in is in.
    void remove(NSLayoutConstraint& constraint);
    void constantChanged(NSLayoutConstraint& constraint);
    // Back at their own priority, the oldest first, those that can hold.
    void retryBroken();

    // --- The engine's own equations: when only they disagree, the newest is
    // kept at priority 999 (with the same line as a broken app constraint).
    void addOwn(layout::Constraint& constraint, UIView& view);
    void setOwnConstant(layout::Constraint& constraint, double constant, UIView& view);
    void removeOwn(std::vector<layout::Constraint>& constraints);

    static void reportNotFinite(const layout::Constraint& constraint);
    static void reportNotFinite(const layout::Constraint& constraint, double constant);

private:
    // Runs the attempt (an add or a constant change of a required equation)
    // and, while it fails, breaks app constraints by the rule; false when
    // only the incoming app constraint, or nothing, can give way.
    bool enforce(const std::function<bool()>& attempt, UIView& in, NSLayoutConstraint* incoming);
    // The active, unbroken, required app constraints of the view's tree.
    std::vector<NSLayoutConstraint*> breakable(UIView& in);
    // Takes the constraint out of the solver in favour of its stand-in at 999.
    void demote(NSLayoutConstraint& constraint);
    void standIn(NSLayoutConstraint& constraint);
    // Back at its own priority when it can hold; false otherwise.
    bool restore(NSLayoutConstraint& constraint);
    void giveWay(layout::Constraint& constraint);
    static void reportBroken(const NSLayoutConstraint& constraint);
    static void reportBroken(const std::string& description);

    layout::Solver& solver_;
    // Broken app constraints, while active.
    std::vector<NSLayoutConstraint*> broken_;
};

} // namespace vantrel::uikit
