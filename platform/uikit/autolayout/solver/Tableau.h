#pragma once

#include "platform/uikit/autolayout/solver/MarkerGraph.h"
#include "platform/uikit/autolayout/solver/Objective.h"
#include "platform/uikit/autolayout/solver/Row.h"
#include "platform/uikit/autolayout/solver/SparseAccumulator.h"
#include "platform/uikit/autolayout/solver/Symbol.h"

#include <cstdint>
#include <deque>
#include <span>
#include <unordered_map>
#include <vector>

namespace vantrel::uikit::layout {

// The simplex tableau in restricted form: every basic symbol has a row in
// terms of parametric symbols only, every restricted basic symbol is ≥ 0 and
// the objective (Σ weight·error) is minimal. It knows symbols and rows, not
// constraints: Solver tells it what each constraint's row and markers are.
class Tableau {
public:
    // An error symbol comes with its weight in the objective.
    Symbol newSymbol(SymbolKind kind, double weight = 0);
    void freeSymbol(Symbol symbol);

    SymbolKind kind(Symbol symbol) const { return symbols_[symbol].kind; }
    bool isBasic(Symbol symbol) const { return symbols_[symbol].row >= 0; }
    double value(Symbol symbol) const {
        return isBasic(symbol) ? rows_[symbols_[symbol].row].constant : 0;
    }

    // The row of `Σ terms + constant (+ 1·dummy) = 0` with every basic symbol
    // replaced by its row.
    Row buildRow(std::span<const Row::Term> terms, double constant, Symbol dummy);

    // Takes in a constraint's row (its marker and other symbols already added),
    // keeping the tableau feasible; optimize() then minimises again. False when a required row cannot hold with the rows
    // already in: the tableau then holds what it held before.
    bool addRow(Row row, Symbol marker, Symbol other);

    // Takes a constraint out again: eliminates its marker (slack, error or
    // dummy) from every row with the one that limits the move best, and drops
    // that row.
    void removeMarker(Symbol marker);
    void addToObjective(Symbol error);
    void removeFromObjective(Symbol error);
    // Sets a symbol that no row should hold any more to 0 everywhere.
    void erase(Symbol symbol);
    // Forgets an external symbol that no constraint names. False when rows
    // still use it as a parameter and it has to stay.
    bool release(Symbol external);

    // Replaces `symbol` by `symbol + amount` in every row: how a constraint's
    // constant moves. Follow with restoreFeasibility.
    void shift(Symbol symbol, double amount);
    // Dual simplex over the rows that a shift made infeasible. False when no
    // pivot can make them feasible: the required rows conflict.
    bool restoreFeasibility();
    // Feasible again after a failed restoreFeasibility once the shift is undone.
    void recover();
    void optimize();

    // External symbols whose rows changed since clearTouched.
    const std::vector<Symbol>& touched() const { return touched_; }
    void clearTouched();

private:
    struct SymbolData {
        SymbolKind kind = SymbolKind::external;
        bool touched = false;
        std::int32_t row = -1;
        std::uint32_t columnSize = 0;   // column length after its last compaction
        std::uint32_t column = noColumn;   // into columns_, once some row holds the symbol
    };
    static constexpr std::uint32_t noColumn = ~std::uint32_t{0};
    using Column = std::vector<std::pair<Symbol, double>>;

    Row& row(Symbol basic) { return rows_[symbols_[basic].row]; }
    void insertRow(Symbol basic, Row row);
    Row takeRow(Symbol basic);
    void touch(Symbol basic);
    void checkFeasible(Symbol basic);
    // Called for every term a row gains, the hottest path of a pivot.
    void registerTerm(Symbol symbol, std::int32_t index) {
        SymbolData& data = symbols_[symbol];
        if (data.column == noColumn) {
            data.column = newColumn();
        }
        std::vector<std::int32_t>& column = columns_[data.column];
        column.push_back(index);
        if (column.size() > 2 * std::size_t{data.columnSize} + 16) {
            sweepColumn(symbol);
        }
    }
    std::uint32_t newColumn();
    void sweepColumn(Symbol symbol);
    std::size_t columnLength(Symbol symbol) const;
    void dropColumn(Symbol symbol);
    void collectColumn(Symbol symbol, Column& out);
    // A dummy's column: the rows that write it out, listed as terms are, and
    // those that share it through the marker graph.
    void collectDummyColumn(Symbol dummy, Column& out);
    void registerDummies(const std::vector<Row::Term>& dummies, std::int32_t index);
    // `shared`: the source's written-out dummies as a node, made when a
    // target first needs it and kept for the next targets of the same source.
    // `replaced`: the symbol that source stands for, dropped from the target.
    void addScaled(Symbol basic, const Row& source, double factor, MarkerSum& shared,
                   Symbol replaced = noSymbol);
    void addMarkers(std::int32_t index, Row& target, const Row& source, double factor, MarkerSum& shared);
    void addScaledToObjective(Objective& objective, const Row& source, double factor, Symbol replaced = noSymbol);
    void substitute(Symbol symbol, const Row& definition);
    void pivot(Symbol leaving, Symbol entering);
    Symbol chooseSubject(const Row& row, Symbol marker, Symbol other);
    bool addWithArtificial(Row row, Symbol dummy);
    Symbol leavingForMarker(const Column& column);
    void removeDummy(Symbol dummy);
    void optimize(Objective& objective);
    std::uint32_t nextStamp();

    // Destroyed after the rows, whose markers point into it.
    MarkerGraph markers_;
    std::vector<SymbolData> symbols_;
    // Per symbol, the rows (by index) that may hold it among their terms, or
    // a dummy among the written-out ones; checked when read. Most symbols (variables solved as
    // soon as they appear) never need one.
    // By index rather than by basic symbol: a pivot changes a row's basic
    // symbol but not its index, so the columns of its terms stay true.
    std::vector<std::vector<std::int32_t>> columns_;
    std::vector<std::uint32_t> freeColumns_;
    // Whether written-out dummies are listed in columns too. Not before a
    // dummy's column is first read (a constant changed or a required
    // equation removed): a build pivots rows full of dummies, and listing
    // them all would cost it a tenth more, for columns it may never read.
    bool dummyColumns_ = false;
    std::vector<Symbol> freeSymbols_;
    std::unordered_map<Symbol, double> weights_;   // of the error symbols
    std::deque<Row> rows_;
    std::vector<Symbol> basics_;             // by row index; noSymbol for a free row
    std::vector<std::uint32_t> rowStamps_;   // by row index, to see each row once in a walk
    std::vector<std::int32_t> freeRows_;
    Objective objective_;
    Objective artificial_;
    bool artificialActive_ = false;
    bool objectiveChanged_ = false;
    std::vector<Symbol> infeasible_;
    std::vector<Symbol> touched_;
    std::vector<Symbol> added_;
    std::vector<MarkerSum> parts_;
    std::uint32_t stamp_ = 0;
    SparseAccumulator accumulator_;
    // Scratch columns, one a use so that nesting calls keep theirs.
    Column scratch_;
    Column substituted_;
    Column entering_;
};

} // namespace vantrel::uikit::layout
