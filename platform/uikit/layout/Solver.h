#pragma once

#include "platform/uikit/layout/Constraint.h"
#include "platform/uikit/layout/Symbol.h"
#include "platform/uikit/layout/Tableau.h"
#include "platform/uikit/layout/Variable.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vantrel::uikit::layout {

// An incremental linear constraint solver of the Cassowary family: required
// constraints always hold, the others are met as far as their priorities
// allow (a weighted sum of their violations is minimal, each priority step of
// 125 weighing ten times more). Every call leaves the system solved.
//
// Nothing here fails: a required constraint that cannot hold with those
// already in, when added or after its constant changes, is broken instead: it
// is kept at Priority::broken, the earlier constraints hold, and one line
// naming it goes to the diagnostic sink. A constraint with a number that is
// not finite is refused the same way, with a line.
class Solver {
public:
    using DiagnosticSink = std::function<void(std::string_view line)>;

    Solver();
    ~Solver();
    Solver(const Solver&) = delete;
    Solver& operator=(const Solver&) = delete;

    // Adding a constraint that is already in, or removing one that is not,
    // does nothing.
    void addConstraint(const Constraint& constraint);
    void addConstraints(std::span<const Constraint> constraints);
    void removeConstraint(const Constraint& constraint);
    bool hasConstraint(const Constraint& constraint) const;

    // Changes the constraint's constant (see Constraint) and re-solves from
    // where the system is; for a constraint not in the solver it only stores
    // the constant.
    void setConstant(const Constraint& constraint, double constant);

    // An edit variable is pulled towards the values suggested for it at its
    // priority; it starts at its current value. Adding one twice, or
    // removing one that is not, does nothing.
    void addEditVariable(const Variable& variable, double priority);
    void removeEditVariable(const Variable& variable);
    bool hasEditVariable(const Variable& variable) const;
    // False (and nothing changes) when the variable is not an edit variable.
    [[nodiscard]] bool suggestValue(const Variable& variable, double value);

    // 0 for a variable that no constraint determines.
    double value(const Variable& variable) const;
    // Variables whose value changed since the last call (each once).
    std::vector<Variable> takeChangedVariables();

    // Where conflict lines go; an empty sink restores standard error.
    void setDiagnosticSink(DiagnosticSink sink);

private:
    struct VariableEntry {
        Variable variable;
        Symbol symbol;
        std::size_t uses;
    };
    struct ConstraintEntry {
        Constraint constraint;
        double priority;        // the one in force: Priority::broken once broken
        Symbol marker = noSymbol;
        Symbol other = noSymbol;
    };

    Symbol acquire(const Variable& variable);
    void releaseVariables(const Constraint& constraint);
    bool insert(ConstraintEntry& entry, double priority);
    void insertOrBreak(ConstraintEntry& entry);
    void retract(ConstraintEntry& entry);
    void reportBroken(const Constraint& constraint);
    void diagnose(const std::string& line);

    Tableau tableau_;
    std::unordered_map<const void*, VariableEntry> variables_;
    std::vector<VariableEntry*> bySymbol_;
    std::vector<double> reported_;
    std::unordered_map<const void*, ConstraintEntry> constraints_;
    std::unordered_map<const void*, Constraint> edits_;
    std::vector<Row::Term> terms_;
    DiagnosticSink sink_;
};

} // namespace vantrel::uikit::layout
