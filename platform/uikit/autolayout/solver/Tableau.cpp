/*
 * The tableau of a simplex solver: each row sits in a slot owned by one basic symbol, and each
 * non-basic symbol has a column list of row slots that may hold it. addRow solves a new row for a
 * subject and substitutes it into the other rows, or adds it through a phase-one artificial when
 * no subject fits; pivot, substitute and addScaled keep the rows, columns, objectives and dummy
 * markers in step. shift moves constants and queues rows that went out of range in infeasible_,
 * which restoreFeasibility clears by dual simplex, while optimize runs primal simplex only when
 * objectiveChanged_ is set. Freed symbols, row slots and columns go on free lists for reuse, and a
 * stamp counter marks rows already seen in a pass so repeated or stale column entries are skipped.
 * Rows of external symbols that change are gathered in touched_ until clearTouched.
 */
#include "platform/uikit/autolayout/solver/Tableau.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace vantrel::uikit::layout {
namespace {

constexpr double epsilon = Row::epsilon;
constexpr double infinity = std::numeric_limits<double>::infinity();

} // namespace

// Freed symbol ids are reused last in, first out, with their data reset; otherwise the id is the
// next index. Only error symbols get a weight, and weights_.at throws for any other symbol.
Symbol Tableau::newSymbol(SymbolKind kind, double weight) {
    Symbol symbol;
    if (!freeSymbols_.empty()) {
        symbol = freeSymbols_.back();
        freeSymbols_.pop_back();
        symbols_[symbol] = SymbolData{};
    } else {
        symbol = static_cast<Symbol>(symbols_.size());
        symbols_.emplace_back();
    }
    symbols_[symbol].kind = kind;
    if (kind == SymbolKind::error) {
        weights_[symbol] = weight;
    }
    return symbol;
}

// dropColumn gives back only the column list: the symbol's terms stay in any row that still holds
// them, which is why addWithArtificial erases the artificial before freeing it.
void Tableau::freeSymbol(Symbol symbol) {
    if (kind(symbol) == SymbolKind::dummy) {
        markers_.forget(symbol);
    } else if (kind(symbol) == SymbolKind::error) {
        weights_.erase(symbol);
    }
    dropColumn(symbol);
    freeSymbols_.push_back(symbol);
}

// A row counts as seen in the current pass when its rowStamps_ entry equals the stamp. When the
// counter wraps to 0, every entry is reset and the count restarts at 1, so a mark left by an
// earlier pass cannot match.
std::uint32_t Tableau::nextStamp() {
    if (++stamp_ == 0) {
        std::fill(rowStamps_.begin(), rowStamps_.end(), 0);
        stamp_ = 1;
    }
    return stamp_;
}

// Only external symbols are recorded, and the touched flag keeps each one in touched_ once until
// clearTouched.
void Tableau::touch(Symbol basic) {
    SymbolData& data = symbols_[basic];
    if (data.kind == SymbolKind::external && !data.touched) {
        data.touched = true;
        touched_.push_back(basic);
    }
}

void Tableau::clearTouched() {
    for (Symbol symbol : touched_) {
        symbols_[symbol].touched = false;
    }
    touched_.clear();
}

// A slack or error basic may not fall below -epsilon, and a dummy row must hold 0. The same symbol
// can be queued more than once; restoreFeasibility checks each entry again, so repeated or stale
// entries only cost time.
void Tableau::checkFeasible(Symbol basic) {
    double constant = row(basic).constant;
    SymbolKind basicKind = kind(basic);
    if ((isRestricted(basicKind) && constant < -epsilon) ||
        (basicKind == SymbolKind::dummy && std::fabs(constant) >= epsilon)) {
        infeasible_.push_back(basic);
    }
}

// A freed slot is reused when there is one; otherwise rows_, basics_ and rowStamps_ all grow
// together, so the three stay the same length. Every term, every dummy once dummy columns are on,
// and the marker node all list the row's index.
void Tableau::insertRow(Symbol basic, Row newRow) {
    std::int32_t index;
    if (!freeRows_.empty()) {
        index = freeRows_.back();
        freeRows_.pop_back();
        rows_[index] = std::move(newRow);
        basics_[index] = basic;
    } else {
        index = static_cast<std::int32_t>(rows_.size());
        rows_.push_back(std::move(newRow));
        basics_.push_back(basic);
        rowStamps_.push_back(0);
    }
    symbols_[basic].row = index;
    const Row& inserted = rows_[index];
    for (const auto& [symbol, coefficient] : inserted.terms) {
        registerTerm(symbol, index);
    }
    registerDummies(inserted.dummies, index);
    if (!inserted.markers.empty()) {
        markers_.holders(inserted.markers.node()).push_back(index);
    }
    touch(basic);
    checkFeasible(basic);
}

// The slot stays in every column that names it: column reads skip any slot whose basic is
// noSymbol, and once the slot is reused, the zero-coefficient check in collectColumn drops rows
// that do not hold the symbol.
Row Tableau::takeRow(Symbol basic) {
    std::int32_t index = symbols_[basic].row;
    Row taken = std::move(rows_[index]);
    rows_[index] = Row{};
    basics_[index] = noSymbol;
    symbols_[basic].row = -1;
    freeRows_.push_back(index);
    touch(basic);
    return taken;
}

// Counts stale and repeated entries too, so the result is an upper bound on the rows that hold the
// symbol.
std::size_t Tableau::columnLength(Symbol symbol) const {
    std::uint32_t column = symbols_[symbol].column;
    return column == noColumn ? 0 : columns_[column].size();
}

void Tableau::dropColumn(Symbol symbol) {
    std::uint32_t& column = symbols_[symbol].column;
    if (column != noColumn) {
        columns_[column].clear();
        freeColumns_.push_back(column);
        column = noColumn;
    }
    symbols_[symbol].columnSize = 0;
}

std::uint32_t Tableau::newColumn() {
    if (freeColumns_.empty()) {
        columns_.emplace_back();
        return static_cast<std::uint32_t>(columns_.size() - 1);
    }
    std::uint32_t column = freeColumns_.back();
    freeColumns_.pop_back();
    return column;
}

void Tableau::sweepColumn(Symbol symbol) {
    // A row that loses a symbol and gains it again registers twice; an
    // occasional sweep of the repeats and of rows no longer in the tableau
    // keeps the column within the rows there are. Rows that lost the symbol
    // for good stay until the column is next read: looking into every row
    // here would cost more than the sweep saves.
    std::vector<std::int32_t>& column = columns_[symbols_[symbol].column];
    std::uint32_t stamp = nextStamp();
    std::size_t kept = 0;
    for (std::int32_t holder : column) {
        if (rowStamps_[holder] == stamp || basics_[holder] == noSymbol) {
            continue;
        }
        rowStamps_[holder] = stamp;
        column[kept++] = holder;
    }
    column.resize(kept);
    // Gives memory back only when it is mostly unused: with 10 kept, a capacity of 100 exceeds
    // 4·10+16 = 56 and shrinks, but a capacity of 50 stays.
    if (column.capacity() > 4 * kept + 16) {
        column.shrink_to_fit();
    }
    symbols_[symbol].columnSize = static_cast<std::uint32_t>(kept);
}

// Out gets one (basic, coefficient) pair per row that really holds the symbol, and the column is
// compacted in place as it is read. Dummies are read from a row's written-out list; rows that
// share a dummy only through a marker node are found by collectDummyColumn.
void Tableau::collectColumn(Symbol symbol, Column& out) {
    out.clear();
    if (symbols_[symbol].column == noColumn) {
        return;
    }
    bool dummy = kind(symbol) == SymbolKind::dummy;
    std::uint32_t stamp = nextStamp();
    std::vector<std::int32_t>& column = columns_[symbols_[symbol].column];
    std::size_t kept = 0;
    for (std::int32_t holder : column) {
        if (rowStamps_[holder] == stamp || basics_[holder] == noSymbol) {
            continue;
        }
        const Row& held = rows_[holder];
        double coefficient = dummy ? held.dummyCoefficient(symbol) : held.coefficient(symbol);
        // A zero coefficient means the row has lost the symbol since it registered, so it leaves
        // the column here.
        if (coefficient == 0) {
            continue;
        }
        rowStamps_[holder] = stamp;
        column[kept++] = holder;
        out.emplace_back(basics_[holder], coefficient);
    }
    column.resize(kept);
    if (column.capacity() > 4 * kept + 16) {
        column.shrink_to_fit();
    }
    symbols_[symbol].columnSize = static_cast<std::uint32_t>(kept);
}

// Until the first dummy lookup turns dummyColumns_ on, dummies are not tracked in columns at all.
void Tableau::registerDummies(const std::vector<Row::Term>& dummies, std::int32_t index) {
    if (dummyColumns_) {
        for (const auto& [dummy, coefficient] : dummies) {
            registerTerm(dummy, index);
        }
    }
}

// The first lookup turns on dummy columns and backfills them from every live row, so rows added
// before that point are found too.
void Tableau::collectDummyColumn(Symbol dummy, Column& out) {
    if (!dummyColumns_) {
        dummyColumns_ = true;
        for (std::size_t index = 0; index < rows_.size(); ++index) {
            if (basics_[index] != noSymbol) {
                registerDummies(rows_[index].dummies, static_cast<std::int32_t>(index));
            }
        }
    }
    // The rows that write it out, then those that share it through the
    // graph: a row does one or the other.
    collectColumn(dummy, out);
    std::uint32_t stamp = nextStamp();
    // Each node that contains the dummy, with the dummy's weight in it: a row holding the node
    // with coefficient 2, where the dummy weighs -0.5, contributes -1.
    for (const auto& [node, inNode] : markers_.occurrences(dummy)) {
        MarkerGraph::Holders& holders = markers_.holders(node);
        std::size_t kept = 0;
        for (std::uint32_t holder : holders) {
            if (rowStamps_[holder] == stamp || basics_[holder] == noSymbol) {
                continue;
            }
            const Row& held = rows_[holder];
            // A holder whose markers now point to another node no longer shares this one, so it is
            // dropped from the list.
            if (held.markers.empty() || held.markers.node() != node) {
                continue;
            }
            rowStamps_[holder] = stamp;
            holders[kept++] = holder;
            double coefficient = held.markers.coefficient() * inNode;
            // Coefficients at or below 1e-10 are not reported, but the row is still kept as a
            // holder.
            if (std::fabs(coefficient) > 1e-10) {
                out.emplace_back(basics_[holder], coefficient);
            }
        }
        holders.truncate(kept);
    }
}

// Writes the terms over non-basic symbols only: each basic symbol is replaced by its row scaled by
// the coefficient, adding its constant, terms and dummies, and its marker node is kept as a scaled
// part.
Row Tableau::buildRow(std::span<const Row::Term> terms, double constant, Symbol dummy) {
    Row built;
    built.constant = constant;
    if (dummy != noSymbol) {
        built.dummies.emplace_back(dummy, 1.0);
    }
    std::vector<MarkerSum>& parts = parts_;
    parts.clear();
    for (const auto& [symbol, coefficient] : terms) {
        if (!isBasic(symbol)) {
            built.add(symbol, coefficient);
            continue;
        }
        const Row& basic = row(symbol);
        built.constant += coefficient * basic.constant;
        accumulator_.addInto(built.terms, basic.terms, coefficient, added_);
        accumulator_.addInto(built.dummies, basic.dummies, coefficient, added_, Row::dummyEpsilon);
        if (!basic.markers.empty()) {
            parts.push_back(basic.markers.scaled(coefficient));
        }
    }
    added_.clear();
    // A shared part, or more written-out dummies than Row::dummiesWrittenOut, turns everything
    // into one marker node and empties the list, so the row keeps its dummies in a single form.
    if (!parts.empty() || built.dummies.size() > Row::dummiesWrittenOut) {
        built.markers = markers_.sum(parts, built.dummies);
        built.dummies.clear();
    }
    parts.clear();
    return built;
}

// Adds factor·source's dummies to the target. When neither row has a node, this is a plain sparse
// add: newly appearing dummies go into the columns if they are on, and a list that grows past
// Row::dummiesWrittenOut becomes a node with this row as a holder.
void Tableau::addMarkers(std::int32_t index, Row& target, const Row& source, double factor, MarkerSum& shared) {
    if (!source.hasMarkers()) {
        return;
    }
    if (target.markers.empty() && source.markers.empty()) {
        added_.clear();
        accumulator_.addInto(target.dummies, source.dummies, factor, added_, Row::dummyEpsilon);
        if (target.dummies.size() <= Row::dummiesWrittenOut) {
            if (dummyColumns_) {
                for (Symbol dummy : added_) {
                    registerTerm(dummy, index);
                }
            }
            return;
        }
        target.markers = markers_.sum({}, target.dummies);
        target.dummies.clear();
        markers_.holders(target.markers.node()).push_back(index);
        return;
    }
    // One of them is shared already: so is the sum. The source's written
    // out dummies become a node once for all the rows it is added to.
    if (source.markers.empty() && shared.empty()) {
        shared = markers_.sum({}, source.dummies);
    }
    const MarkerSum& other = source.markers.empty() ? shared : source.markers;
    // The target's own node, or a node built from its written-out dummies, is the left side of the
    // sum.
    MarkerSum base = target.markers.empty() ? markers_.sum({}, target.dummies) : std::move(target.markers);
    target.dummies.clear();
    target.markers = markers_.add(base, factor, other);
    // An empty sum means every dummy cancelled, so there is nothing to register.
    if (target.markers.empty()) {
        return;
    }
    // Back to written out once a flatten leaves few.
    if (markers_.writeOut(target.markers.node(), target.markers.coefficient(), Row::dummiesWrittenOut,
                          target.dummies)) {
        target.markers = {};
        registerDummies(target.dummies, index);
        return;
    }
    // When the sum keeps base's node, no second holder entry is pushed for the row.
    if (base.empty() || target.markers.node() != base.node()) {
        markers_.holders(target.markers.node()).push_back(index);
    }
}

// Only symbols new to the row are registered: the columns of symbols it already held list this
// slot already. With `replaced`, that symbol leaves the row in the same add.
void Tableau::addScaled(Symbol basic, const Row& source, double factor, MarkerSum& shared, Symbol replaced) {
    std::int32_t index = symbols_[basic].row;
    Row& target = rows_[index];
    target.constant += factor * source.constant;
    added_.clear();
    accumulator_.addInto(target.terms, source.terms, factor, added_, Row::epsilon, replaced);
    for (Symbol symbol : added_) {
        registerTerm(symbol, index);
    }
    addMarkers(index, target, source, factor, shared);
    touch(basic);
    checkFeasible(basic);
}

void Tableau::addScaledToObjective(Objective& objective, const Row& source, double factor, Symbol replaced) {
    objective.addScaled(source, factor, replaced);
    objectiveChanged_ = true;
}

// Every row holding the symbol, the objective, and the phase-one objective while it is active,
// gets the definition scaled by its coefficient, so the symbol leaves them all. `shared` lets the
// definition's written-out dummies become one node for all those rows.
void Tableau::substitute(Symbol symbol, const Row& definition) {
    Column& column = substituted_;
    collectColumn(symbol, column);
    // Once substitution is done no row holds the symbol, so its column list is released first.
    dropColumn(symbol);
    MarkerSum shared;
    for (const auto& [basic, coefficient] : column) {
        addScaled(basic, definition, coefficient, shared, symbol);
    }
    if (double coefficient = objective_.coefficient(symbol); coefficient != 0) {
        addScaledToObjective(objective_, definition, coefficient, symbol);
    }
    if (artificialActive_) {
        if (double coefficient = artificial_.coefficient(symbol); coefficient != 0) {
            addScaledToObjective(artificial_, definition, coefficient, symbol);
        }
    }
}

void Tableau::pivot(Symbol leaving, Symbol entering) {
    // In place: the row keeps its index, so every column that lists it still
    // does, and only the leaving symbol is new to it.
    std::int32_t index = symbols_[leaving].row;
    Row& pivoted = rows_[index];
    // With the row read as leaving = constant + terms, x = 5 + 2y becomes 0 = 5 + 2y − x, and then
    // it is solved for y.
    pivoted.add(leaving, -1.0);
    pivoted.solveFor(entering);
    symbols_[leaving].row = -1;
    symbols_[entering].row = index;
    basics_[index] = entering;
    // This must come before substitute, which reads columns: the leaving symbol was basic and so
    // was in no column.
    registerTerm(leaving, index);
    touch(leaving);
    substitute(entering, pivoted);
    touch(entering);
    checkFeasible(entering);
}

Symbol Tableau::chooseSubject(const Row& candidate, Symbol marker, Symbol other) {
    // An external symbol can always be solved for. The one with the shortest
    // column (best: a fresh variable, in no row yet) costs the least to
    // substitute and keeps the other rows short.
    Symbol best = noSymbol;
    std::size_t bestColumn = 0;
    double bestMagnitude = 0;
    for (const auto& [symbol, coefficient] : candidate.terms) {
        if (kind(symbol) != SymbolKind::external) {
            continue;
        }
        std::size_t column = columnLength(symbol);
        double magnitude = std::fabs(coefficient);
        // Ties on column length go to the larger coefficient: with columns of 0 and coefficients
        // 0.5 and -3, the term with -3 is chosen, so solving divides by the larger number.
        if (best == noSymbol || column < bestColumn || (column == bestColumn && magnitude > bestMagnitude)) {
            best = symbol;
            bestColumn = column;
            bestMagnitude = magnitude;
        }
    }
    if (best != noSymbol) {
        return best;
    }
    // A fresh restricted symbol works when it comes out ≥ 0: the constant is
    // ≥ 0, so its coefficient must be negative.
    for (Symbol fresh : {marker, other}) {
        if (fresh != noSymbol && isRestricted(kind(fresh)) && candidate.coefficient(fresh) < 0) {
            return fresh;
        }
    }
    return noSymbol;
}

bool Tableau::addRow(Row added, Symbol marker, Symbol other) {
    // Making the constant ≥ 0 is what the sign test on restricted subjects in chooseSubject relies
    // on.
    if (added.constant < 0) {
        added.scale(-1.0);
    }
    Symbol subject = chooseSubject(added, marker, other);
    if (subject == noSymbol && added.terms.empty()) {
        // Only dummies left: the equation follows from the rows already in
        // when its constant is 0, and contradicts them otherwise.
        if (std::fabs(added.constant) >= epsilon || kind(marker) != SymbolKind::dummy) {
            return false;
        }
        insertRow(marker, std::move(added));
        return true;
    }
    if (subject == noSymbol) {
        // Only a dummy marker is passed on, so that a row left with nothing but a zero constant
        // can still be kept under it.
        if (!addWithArtificial(std::move(added), kind(marker) == SymbolKind::dummy ? marker : noSymbol)) {
            return false;
        }
    } else {
        added.solveFor(subject);
        substitute(subject, added);
        insertRow(subject, std::move(added));
    }
    return true;
}

bool Tableau::addWithArtificial(Row added, Symbol dummy) {
    // Phase one: a ≥ 0 holds the row's value; minimising a drives the row to
    // 0 if the tableau allows it.
    Symbol artificial = newSymbol(SymbolKind::slack);
    artificial_.addScaled(added, 1.0);
    artificialActive_ = true;
    insertRow(artificial, std::move(added));
    optimize(artificial_);
    artificialActive_ = false;
    artificial_.clear();
    // The artificial's value must reach 0 (within epsilon) for the row to hold.
    bool holds = value(artificial) < epsilon;
    if (isBasic(artificial)) {
        Row remaining = takeRow(artificial);
        if (!holds) {
            freeSymbol(artificial);
            return false;
        }
        // A row with no terms left says 0 = 0. Kept under the dummy, it lets the dummy be found
        // again; without a dummy it is dropped.
        if (remaining.terms.empty()) {
            if (dummy != noSymbol) {
                insertRow(dummy, std::move(remaining));
            }
        } else {
            // A restricted symbol is preferred as the new basic; failing one, the first term is
            // taken.
            Symbol entering = remaining.terms.front().first;
            for (const auto& [symbol, coefficient] : remaining.terms) {
                if (isRestricted(kind(symbol))) {
                    entering = symbol;
                    break;
                }
            }
            remaining.solveFor(entering);
            substitute(entering, remaining);
            insertRow(entering, std::move(remaining));
        }
    }
    // A non-basic artificial may still appear in rows and the objective, so it is erased
    // everywhere before its id can be reused.
    erase(artificial);
    freeSymbol(artificial);
    return true;
}

// A row with negative coefficient blocks at -constant/coefficient (constant 4, coefficient -2
// gives 2); the smallest ratio wins, ties going to the lower symbol. Failing that, the
// positive-coefficient rows are tried with constant/coefficient, and then the lowest external.
Symbol Tableau::leavingForMarker(const Column& column) {
    // Keep the restricted rows feasible while the marker moves off 0: the row
    // that blocks it first leaves; an unrestricted row when none blocks.
    Symbol first = noSymbol;
    Symbol second = noSymbol;
    Symbol third = noSymbol;
    double firstRatio = infinity;
    double secondRatio = infinity;
    for (const auto& [basic, coefficient] : column) {
        SymbolKind basicKind = kind(basic);
        if (isRestricted(basicKind)) {
            double constant = row(basic).constant;
            if (coefficient < 0) {
                double ratio = -constant / coefficient;
                if (ratio < firstRatio || (ratio == firstRatio && basic < first)) {
                    firstRatio = ratio;
                    first = basic;
                }
            } else {
                double ratio = constant / coefficient;
                if (ratio < secondRatio || (ratio == secondRatio && basic < second)) {
                    secondRatio = ratio;
                    second = basic;
                }
            }
        } else if (basicKind == SymbolKind::external && (third == noSymbol || basic < third)) {
            third = basic;
        }
    }
    return first != noSymbol ? first : second != noSymbol ? second : third;
}

// A basic marker's row is simply dropped, and a marker in no row needs nothing. Otherwise it is
// pivoted into the basis first, so dropping its row removes the constraint.
void Tableau::removeMarker(Symbol marker) {
    if (kind(marker) == SymbolKind::dummy) {
        removeDummy(marker);
        return;
    }
    if (isBasic(marker)) {
        takeRow(marker);
        return;
    }
    collectColumn(marker, scratch_);
    if (scratch_.empty()) {
        return;
    }
    pivot(leavingForMarker(scratch_), marker);
    takeRow(marker);
}

void Tableau::removeDummy(Symbol dummy) {
    if (isBasic(dummy)) {
        takeRow(dummy);
        return;
    }
    Column column;
    collectDummyColumn(dummy, column);
    if (column.empty()) {
        return;
    }
    // Eliminate the dummy from every row with one of them, then drop that
    // one: what is left no longer holds the constraint. A check row is the
    // best choice (another required equation that said the same takes over,
    // and no symbol changes side); otherwise as for any other marker.
    Symbol leaving = noSymbol;
    for (const auto& [basic, coefficient] : column) {
        if (kind(basic) == SymbolKind::dummy && (leaving == noSymbol || basic < leaving)) {
            leaving = basic;
        }
    }
    if (leaving == noSymbol) {
        leaving = leavingForMarker(column);
    }
    double pivotCoefficient = 0;
    double objectiveShare = 0;   // the objective's own coefficient of the dummy
    for (const auto& [basic, coefficient] : column) {
        if (basic == leaving) {
            pivotCoefficient = coefficient;
        }
        if (kind(basic) == SymbolKind::error) {
            // An error basic stands for its row in the objective, so the dummy reaches the
            // objective through it with weight·coefficient.
            objectiveShare += weights_.at(basic) * coefficient;
        }
    }
    Row source = takeRow(leaving);
    if (kind(leaving) != SymbolKind::dummy) {
        // As in pivot, the row becomes 0 = expression − leaving, with the dummy in it; adding it
        // scaled by -coefficient/pivot cancels the dummy, for example -3/2 = -1.5 for a row with 3
        // when the pivot row has 2.
        source.add(leaving, -1.0);
    }
    MarkerSum shared;
    for (const auto& [basic, coefficient] : column) {
        if (basic != leaving) {
            addScaled(basic, source, -coefficient / pivotCoefficient, shared);
        }
    }
    // What rounding left of the dummy goes too: its symbol is about to be reused.
    collectColumn(dummy, column);
    for (const auto& [basic, coefficient] : column) {
        std::erase_if(row(basic).dummies, [&](const Row::Term& term) { return term.first == dummy; });
    }
    // The objective gets the same elimination, scaled by its share of the dummy.
    if (std::fabs(objectiveShare) >= epsilon) {
        addScaledToObjective(objective_, source, -objectiveShare / pivotCoefficient);
    }
}

void Tableau::addToObjective(Symbol error) {
    objective_.add(error, weights_.at(error));
    objectiveChanged_ = true;
}

// A basic error symbol stands for its row in the objective, so the weighted row is subtracted;
// otherwise the bare term is.
void Tableau::removeFromObjective(Symbol error) {
    double weight = weights_.at(error);
    if (isBasic(error)) {
        addScaledToObjective(objective_, row(error), -weight);
    } else {
        objective_.add(error, -weight);
        objectiveChanged_ = true;
    }
}

// Takes the symbol out of its own row, every row that holds it, its column and the objective, in
// that order.
void Tableau::erase(Symbol symbol) {
    if (isBasic(symbol)) {
        takeRow(symbol);
    }
    collectColumn(symbol, scratch_);
    for (const auto& [basic, coefficient] : scratch_) {
        row(basic).remove(symbol);
    }
    dropColumn(symbol);
    objective_.remove(symbol);
}

// True when the variable is now in no row and not in the objective, so nothing else depends on it.
bool Tableau::release(Symbol external) {
    if (isBasic(external)) {
        // Nothing names the variable, so its row constrains nothing else.
        takeRow(external);
    }
    collectColumn(external, scratch_);
    return scratch_.empty() && objective_.coefficient(external) == 0;
}

// Each row's constant moves by its coefficient times the amount: a row holding the symbol with
// coefficient 2, shifted by 3, gains 6. A basic symbol is its own row with coefficient -1.
void Tableau::shift(Symbol symbol, double amount) {
    if (kind(symbol) == SymbolKind::dummy) {
        collectDummyColumn(symbol, scratch_);
    } else if (isBasic(symbol)) {
        scratch_.assign(1, {symbol, -1.0});
    } else {
        collectColumn(symbol, scratch_);
    }
    for (const auto& [basic, coefficient] : scratch_) {
        row(basic).constant += coefficient * amount;
        touch(basic);
        checkFeasible(basic);
    }
}

// Returns false, with the queue cleared, when a dummy row's constant is not 0 or when no symbol
// can enter the worst row.
bool Tableau::restoreFeasibility() {
    while (true) {
        // The row furthest below 0 leaves first (the lower symbol of two as
        // far): the choice depends on the rows, not on the order in which
        // they went infeasible.
        Symbol basic = noSymbol;
        // Starting at -epsilon means only rows beyond tolerance are chosen.
        double worst = -epsilon;
        std::size_t kept = 0;
        for (Symbol listed : infeasible_) {
            if (!isBasic(listed)) {
                continue;
            }
            double constant = row(listed).constant;
            if (kind(listed) == SymbolKind::dummy) {
                if (std::fabs(constant) >= epsilon) {
                    infeasible_.clear();
                    return false;
                }
                continue;
            }
            if (!isRestricted(kind(listed)) || constant >= -epsilon) {
                continue;
            }
            // Entries still out of range stay queued, compacted in place; the rest are dropped.
            infeasible_[kept++] = listed;
            if (constant < worst || (constant == worst && listed < basic)) {
                worst = constant;
                basic = listed;
            }
        }
        infeasible_.resize(kept);
        if (basic == noSymbol) {
            return true;
        }
        const Row& candidate = row(basic);
        // Dual simplex: the entering symbol keeps the objective optimal.
        Symbol entering = noSymbol;
        double best = infinity;
        // A restricted symbol with positive coefficient enters at ratio cost/coefficient, and an
        // external with no cost at 0; the lowest ratio wins, ties going to the lower symbol.
        for (const auto& [symbol, coefficient] : candidate.terms) {
            double cost = objective_.coefficient(symbol);
            double ratio;
            if (isRestricted(kind(symbol)) && coefficient > 0) {
                ratio = cost / coefficient;
            } else if (kind(symbol) == SymbolKind::external && std::fabs(cost) < epsilon) {
                ratio = 0;
            } else {
                continue;
            }
            if (ratio < best || (ratio == best && symbol < entering)) {
                best = ratio;
                entering = symbol;
            }
        }
        if (entering == noSymbol) {
            infeasible_.clear();
            return false;
        }
        pivot(basic, entering);
    }
}

// Every basic row is queued again, since the rows' constants may all have moved.
void Tableau::recover() {
    for (Symbol symbol = 0; symbol < symbols_.size(); ++symbol) {
        if (isBasic(symbol)) {
            checkFeasible(symbol);
        }
    }
    // The rows are back to a system that was feasible before the shift.
    [[maybe_unused]] bool feasible = restoreFeasibility();
    assert(feasible);
}

// Runs only when the objective has changed since the last run.
void Tableau::optimize() {
    if (objectiveChanged_) {
        optimize(objective_);
        objectiveChanged_ = false;
    }
}

void Tableau::optimize(Objective& objective) {
    // Primal simplex, entering by lowest symbol (Bland's rule: no cycling).
    // A symbol that no restricted row bounds cannot improve the objective
    // (it is a sum of errors, never below 0): only rounding puts one there.
    std::vector<Symbol> unbounded;
    Column& column = entering_;
    while (true) {
        Symbol entering = objective.lowestNegative(unbounded);
        if (entering == noSymbol) {
            return;
        }
        collectColumn(entering, column);
        Symbol leaving = noSymbol;
        double best = infinity;
        // Only restricted rows with negative coefficient bound the entering symbol: constant 6 and
        // coefficient -3 allow a rise of 2, and the smallest such ratio leaves.
        for (const auto& [basic, coefficient] : column) {
            if (!isRestricted(kind(basic)) || coefficient >= 0) {
                continue;
            }
            double ratio = -row(basic).constant / coefficient;
            if (ratio < best || (ratio == best && basic < leaving)) {
                best = ratio;
                leaving = basic;
            }
        }
        // The symbol is left out of later lowestNegative calls in this run so the loop moves on.
        if (leaving == noSymbol) {
            unbounded.push_back(entering);
            continue;
        }
        pivot(leaving, entering);
    }
}

} // namespace vantrel::uikit::layout
