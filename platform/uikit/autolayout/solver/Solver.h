#pragma once

#include "platform/uikit/autolayout/solver/Constraint.h"
#include "platform/uikit/autolayout/solver/IdentityIndex.h"
#include "platform/uikit/autolayout/solver/Symbol.h"
#include "platform/uikit/autolayout/solver/Tableau.h"
#include "platform/uikit/autolayout/solver/Variable.h"

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace vantrel::uikit::layout {

// An incremental linear constraint solver of the Cassowary family: required
// constraints always hold, the others are met as far as their priorities
// allow (a weighted sum of their violations is minimal, each priority step of
// 125 weighing ten times more). Every call leaves the system solved.
//
// The solver only tries: a required constraint that cannot hold with those
// already in, when added or at a new constant, is refused and leaves the
// system as it was, and so is a number that is not finite. What gives way
// then is the caller's decision (see LayoutEngine); the solver says nothing.
class Solver {
public:
    Solver();
    ~Solver();
    Solver(const Solver&) = delete;
    Solver& operator=(const Solver&) = delete;

    // False, and nothing added, when a required constraint cannot hold or a
    // number is not finite (or the priority not above 0). Adding a
    // constraint that is already in, or removing one that is not, does
    // nothing.
    bool addConstraint(const Constraint& constraint);
    void removeConstraint(const Constraint& constraint);
    bool hasConstraint(const Constraint& constraint) const;

    // Changes the constraint's constant (see Constraint) and re-solves from
    // where the system is; for a constraint not in the solver it only stores
    // the constant. False, and the constraint keeps its former constant, when
    // a required constraint cannot hold at the new one or it is not finite.
    bool setConstant(const Constraint& constraint, double constant);

    // An edit variable is pulled towards the values suggested for it at its
    // priority; it starts at its current value. Adding one twice, or
    // removing one that is not, does nothing.
    void addEditVariable(const Variable& variable, double priority);
    void removeEditVariable(const Variable& variable);
    bool hasEditVariable(const Variable& variable) const;
    // False (and nothing changes) when the variable is not an edit variable
    // or the value is not finite.
    bool suggestValue(const Variable& variable, double value);

    // 0 for a variable that no constraint determines.
    double value(const Variable& variable) const;
    // Variables whose value changed since the last call (each once).
    std::vector<Variable> takeChangedVariables();

private:
    struct VariableEntry {
        Variable variable;
        Symbol symbol;
        std::uint32_t uses;
        double reported;        // the value takeChangedVariables last gave out
    };
    struct ConstraintEntry {
        Constraint constraint;
        Symbol marker = noSymbol;
        Symbol other = noSymbol;
    };

    template <typename Entry>
    struct Entries {
        IdentityIndex index;
        std::vector<std::optional<Entry>> slots;
        std::vector<std::uint32_t> free;

        Entry* find(const void* identity);
        const Entry* find(const void* identity) const;
        Entry& insert(const void* identity, Entry entry);
        void erase(const void* identity);
    };

    Symbol acquire(const Variable& variable);
    void releaseVariables(const Constraint& constraint);
    bool insert(ConstraintEntry& entry);
    void retract(ConstraintEntry& entry);

    // Optimised when next read or edited rather than after each constraint:
    // building a screen pays for one optimisation, not one a constraint.
    // Whether a required constraint can hold does not depend on it.
    mutable Tableau tableau_;
    Entries<VariableEntry> variables_;
    std::vector<std::uint32_t> variableSlots_;   // by symbol, for external symbols
    Entries<ConstraintEntry> constraints_;
    std::unordered_map<const void*, Constraint> edits_;
    std::vector<Row::Term> terms_;
};

} // namespace vantrel::uikit::layout
