/*
 * Tracks each Variable and Constraint by identity in slot tables and turns them into tableau rows.
 * addConstraint counts one use per variable term, giving each new variable an external symbol. It
 * then builds the row with its marker and any error symbols, and undoes all of this when the
 * tableau refuses the row. Removal retracts those symbols, optimises, then drops the uses, freeing
 * a variable's symbol once no constraint holds it. Edit variables are equality constraints whose
 * constant setConstant moves by shifting a marker and restoring feasibility. Reads optimise first,
 * since the tableau is optimised only when needed.
 */
#include "platform/uikit/autolayout/solver/Solver.h"

#include <cmath>

namespace vantrel::uikit::layout {
namespace {

// Each 125 priority points weigh ten times more: 250, 500 and 750 are four
// orders of magnitude apart, so a stronger preference wins over many weaker
// ones, and 999 still stays within what double precision keeps exact enough.
double weightOf(double priority) {
    // For example, 250 gives 10^2, 750 gives 10^6 and 999 about 10^7.99.
    return std::pow(10.0, priority / 125.0);
}

// Smaller moves are rounding, not changes a view needs to hear about.
constexpr double changeTolerance = 1e-9;

} // namespace

Solver::Solver() = default;
Solver::~Solver() = default;

template <typename Entry>
Entry* Solver::Entries<Entry>::find(const void* identity) {
    std::uint32_t slot = index.find(identity);
    // The index names only filled slots: insert fills a slot before indexing it, and erase
    // unindexes before resetting.
    return slot == IdentityIndex::none ? nullptr : &*slots[slot];
}

template <typename Entry>
const Entry* Solver::Entries<Entry>::find(const void* identity) const {
    std::uint32_t slot = index.find(identity);
    return slot == IdentityIndex::none ? nullptr : &*slots[slot];
}

template <typename Entry>
Entry& Solver::Entries<Entry>::insert(const void* identity, Entry entry) {
    std::uint32_t slot;
    // Freed slots are reused first, and a live entry keeps its slot number for as long as it
    // exists, which the slot numbers stored in variableSlots_ depend on.
    if (!free.empty()) {
        slot = free.back();
        free.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[slot] = std::move(entry);
    index.insert(identity, slot);
    return *slots[slot];
}

template <typename Entry>
void Solver::Entries<Entry>::erase(const void* identity) {
    // Looked up before the identity leaves the index; the identity must be present.
    std::uint32_t slot = index.find(identity);
    index.erase(identity);
    slots[slot].reset();
    free.push_back(slot);
}

Symbol Solver::acquire(const Variable& variable) {
    VariableEntry* entry = variables_.find(variable.identity());
    if (!entry) {
        // A new variable starts with no uses and nothing reported; the increment below counts this
        // first use.
        Symbol symbol = tableau_.newSymbol(SymbolKind::external);
        entry = &variables_.insert(variable.identity(), VariableEntry{variable, symbol, 0, 0});
        if (variableSlots_.size() <= symbol) {
            // Grows past the symbol by half the old size: with 8 entries, symbol 10 gives 15.
            variableSlots_.resize(symbol + 1 + variableSlots_.size() / 2, IdentityIndex::none);
        }
        // Maps the symbol back to its entry's slot, for takeChangedVariables.
        variableSlots_[symbol] = variables_.index.find(variable.identity());
    }
    // Counted once per term, matching the once-per-term decrement in releaseVariables.
    ++entry->uses;
    return entry->symbol;
}

void Solver::releaseVariables(const Constraint& constraint) {
    for (const Expression::Term& term : constraint.expression().terms()) {
        VariableEntry* entry = variables_.find(term.variable.identity());
        if (--entry->uses > 0) {
            continue;
        }
        Symbol symbol = entry->symbol;
        // When the tableau declines to release the symbol, the entry stays with zero uses, and a
        // later acquire finds and reuses it.
        if (tableau_.release(symbol)) {
            variableSlots_[symbol] = IdentityIndex::none;
            tableau_.freeSymbol(symbol);
            variables_.erase(term.variable.identity());
        }
    }
}

bool Solver::addConstraint(const Constraint& constraint) {
    if (constraints_.find(constraint.identity())) {
        // A constraint that is already in counts as success and adds nothing.
        return true;
    }
    // Checked before acquire, so a refused constraint leaves no variable uses behind.
    if (!constraint.finite()) {
        return false;
    }
    for (const Expression::Term& term : constraint.expression().terms()) {
        acquire(term.variable);
    }
    // The entry goes in first because insert records the marker symbols in it.
    ConstraintEntry& entry = constraints_.insert(constraint.identity(), ConstraintEntry{constraint});
    if (insert(entry)) {
        return true;
    }
    // Removes the entry and the uses taken above, leaving the solver as it was before the call.
    constraints_.erase(constraint.identity());
    releaseVariables(constraint);
    return false;
}

bool Solver::insert(ConstraintEntry& entry) {
    const Constraint& constraint = entry.constraint;
    double priority = constraint.priority();
    const Expression& expression = constraint.expression();
    // Rows read `expression ≥ 0` or `expression = 0`.
    double sign = constraint.relation() == Relation::lessOrEqual ? -1.0 : 1.0;
    terms_.clear();
    for (const Expression::Term& term : expression.terms()) {
        // Every variable here was acquired by addConstraint, so its entry exists.
        terms_.emplace_back(variables_.find(term.variable.identity())->symbol, sign * term.coefficient);
    }
    bool required = priority >= Priority::required;
    double weight = weightOf(priority);
    Symbol marker = noSymbol;
    Symbol other = noSymbol;
    if (constraint.relation() == Relation::equal && required) {
        // Only a required equality gets a dummy, which is passed to buildRow. The branches below
        // set marker in every other case, so it is never noSymbol at addRow.
        marker = tableau_.newSymbol(SymbolKind::dummy);
    }
    Row row = tableau_.buildRow(terms_, sign * expression.constant(), marker);
    if (constraint.relation() != Relation::equal) {
        // expression - slack = 0, slack ≥ 0; a preference may fall short by error.
        marker = tableau_.newSymbol(SymbolKind::slack);
        row.add(marker, -1.0);
        if (!required) {
            other = tableau_.newSymbol(SymbolKind::error, weight);
            row.add(other, 1.0);
            tableau_.addToObjective(other);
        }
    } else if (!required) {
        // expression = plus - minus, both ≥ 0 and weighed.
        marker = tableau_.newSymbol(SymbolKind::error, weight);
        other = tableau_.newSymbol(SymbolKind::error, weight);
        row.add(marker, -1.0);
        row.add(other, 1.0);
        tableau_.addToObjective(marker);
        tableau_.addToObjective(other);
    }
    // On refusal the new symbols are freed, and the entry keeps its noSymbol markers because they
    // are written only after success.
    if (!tableau_.addRow(std::move(row), marker, other)) {
        tableau_.freeSymbol(marker);
        if (other != noSymbol) {
            tableau_.freeSymbol(other);
        }
        return false;
    }
    entry.marker = marker;
    entry.other = other;
    return true;
}

void Solver::retract(ConstraintEntry& entry) {
    for (Symbol symbol : {entry.marker, entry.other}) {
        // A slack or a dummy marker is not in the objective; only error symbols are taken out of
        // it.
        if (symbol != noSymbol && tableau_.kind(symbol) == SymbolKind::error) {
            tableau_.removeFromObjective(symbol);
        }
    }
    tableau_.removeMarker(entry.marker);
    tableau_.freeSymbol(entry.marker);
    if (entry.other != noSymbol) {
        tableau_.erase(entry.other);
        tableau_.freeSymbol(entry.other);
    }
    entry.marker = noSymbol;
    entry.other = noSymbol;
}

void Solver::removeConstraint(const Constraint& constraint) {
    ConstraintEntry* entry = constraints_.find(constraint.identity());
    if (!entry) {
        return;
    }
    retract(*entry);
    // The entry and the variable uses go only after the tableau has dropped the constraint's
    // markers and been re-optimised.
    tableau_.optimize();
    constraints_.erase(constraint.identity());
    releaseVariables(constraint);
}

bool Solver::hasConstraint(const Constraint& constraint) const {
    return constraints_.find(constraint.identity()) != nullptr;
}

bool Solver::setConstant(const Constraint& constraint, double constant) {
    if (!std::isfinite(constant)) {
        return false;
    }
    double previous = constraint.constant();
    // The constant is stored on the constraint even when the solver does not hold it.
    constraint.setConstant(constant);
    ConstraintEntry* found = constraints_.find(constraint.identity());
    // An unchanged constant needs no re-solve.
    if (!found || previous == constant) {
        return true;
    }
    ConstraintEntry& entry = *found;
    // The dual simplex below starts from an optimal tableau.
    tableau_.optimize();
    // The row was built from sign·(lhs - rhs), whose constant moves by delta.
    // Replacing the marker m by m + delta (a dummy: row + m = 0) or by
    // m - delta (slack or plus error: row - m = 0) turns the old equation
    // into the new one, so only the rows that hold the marker change.
    double sign = constraint.relation() == Relation::lessOrEqual ? -1.0 : 1.0;
    // For example, an equality moving from 10 to 15 has sign 1 and delta -5, so a dummy marker
    // shifts by -5 and a slack or error marker by +5. With lessOrEqual, sign -1 gives delta 5.
    double delta = sign * (previous - constant);
    double amount = tableau_.kind(entry.marker) == SymbolKind::dummy ? delta : -delta;
    tableau_.shift(entry.marker, amount);
    if (tableau_.restoreFeasibility()) {
        return true;
    }
    // A required constraint that cannot hold at its new constant: back to
    // where the system was, at its former constant.
    tableau_.shift(entry.marker, -amount);
    tableau_.recover();
    constraint.setConstant(previous);
    return false;
}

void Solver::addEditVariable(const Variable& variable, double priority) {
    if (edits_.contains(variable.identity())) {
        return;
    }
    // The edit starts at the variable's current value, so adding it moves nothing.
    Constraint edit(variable, Relation::equal, value(variable), priority, "edit of " + variable.name());
    if (addConstraint(edit)) {
        // Recorded only when the solver accepted it, so hasEditVariable reports accepted edits
        // only.
        edits_.emplace(variable.identity(), edit);
    }
}

void Solver::removeEditVariable(const Variable& variable) {
    auto found = edits_.find(variable.identity());
    if (found == edits_.end()) {
        return;
    }
    removeConstraint(found->second);
    edits_.erase(found);
}

bool Solver::hasEditVariable(const Variable& variable) const {
    return edits_.contains(variable.identity());
}

bool Solver::suggestValue(const Variable& variable, double value) {
    auto found = edits_.find(variable.identity());
    if (found == edits_.end()) {
        return false;
    }
    // Goes through setConstant, so a non-finite value or a required conflict returns false and the
    // old value is kept.
    return setConstant(found->second, value);
}

double Solver::value(const Variable& variable) const {
    // Optimises first, because the tableau is left unoptimised between edits.
    tableau_.optimize();
    const VariableEntry* entry = variables_.find(variable.identity());
    // A variable the solver does not hold reads as 0.
    return entry ? tableau_.value(entry->symbol) : 0;
}

std::vector<Variable> Solver::takeChangedVariables() {
    tableau_.optimize();
    std::vector<Variable> changed;
    for (Symbol symbol : tableau_.touched()) {
        // Symbols without a variable slot, such as those that are not external or have since been
        // released, are skipped.
        if (symbol >= variableSlots_.size() || variableSlots_[symbol] == IdentityIndex::none) {
            continue;
        }
        VariableEntry& entry = *variables_.slots[variableSlots_[symbol]];
        double now = tableau_.value(symbol);
        // reported is updated only on a real move, so drift in steps under the tolerance adds up
        // against the last reported value instead of being lost.
        if (std::fabs(now - entry.reported) > changeTolerance) {
            entry.reported = now;
            changed.push_back(entry.variable);
        }
    }
    // Clears the touched set, so each change is given out only once.
    tableau_.clearTouched();
    return changed;
}

} // namespace vantrel::uikit::layout
