#pragma once

#include "platform/uikit/autolayout/solver/MarkerSum.h"
#include "platform/uikit/autolayout/solver/Symbol.h"

#include <utility>
#include <vector>

namespace vantrel::uikit::layout {

// One row of the tableau: basic = constant + Σ coefficient·symbol + markers.
// Terms are sorted by symbol: a coefficient is a binary search and adding
// rows is a merge. The dummy markers are kept apart (MarkerGraph).
// A row whose basic symbol is a dummy is a check row instead: 0 = constant +
// markers, left by a required equation that the others already imply.
class Row {
public:
    using Term = std::pair<Symbol, double>;

    // Coefficients smaller than this are taken for 0.
    static constexpr double epsilon = 1e-8;

    double constant = 0;
    std::vector<Term> terms;
    MarkerSum markers;

    double coefficient(Symbol symbol) const;
    void add(Symbol symbol, double coefficient);
    void remove(Symbol symbol);
    void scale(double factor);
    // Turns `0 = row` into `symbol = row'`; symbol must be one of the terms.
    void solveFor(Symbol symbol);
};

} // namespace vantrel::uikit::layout
