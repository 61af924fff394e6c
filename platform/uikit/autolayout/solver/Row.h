#pragma once

#include "platform/uikit/autolayout/solver/MarkerSum.h"
#include "platform/uikit/autolayout/solver/Symbol.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace vantrel::uikit::layout {

// One row of the tableau: basic = constant + Σ coefficient·symbol + markers.
// Terms are sorted by symbol: a coefficient is a binary search and adding
// rows is a merge. The dummy markers are kept apart from the terms, which the
// simplex steps scan and the markers never need: written out in `dummies`
// while they are few (most rows hold the equations of a handful of
// ancestors), shared through the MarkerGraph in `markers` once there are more
// than `dummiesWrittenOut` (a chain of n equations would otherwise cost n²).
// A row uses one of the two at a time.
// A row whose basic symbol is a dummy is a check row instead: 0 = constant +
// markers, left by a required equation that the others already imply.
class Row {
public:
    using Term = std::pair<Symbol, double>;

    // Coefficients smaller than this are taken for 0.
    static constexpr double epsilon = 1e-8;
    // Marker coefficients are kept down to this: they are not compared in
    // pivots, only summed when a constant moves.
    static constexpr double dummyEpsilon = 1e-12;
    static constexpr std::size_t dummiesWrittenOut = 512;

    double constant = 0;
    std::vector<Term> terms;
    std::vector<Term> dummies;
    MarkerSum markers;

    bool hasMarkers() const { return !dummies.empty() || !markers.empty(); }
    double coefficient(Symbol symbol) const;
    double dummyCoefficient(Symbol dummy) const;
    void add(Symbol symbol, double coefficient);
    void remove(Symbol symbol);
    void scale(double factor);
    // Turns `0 = row` into `symbol = row'`; symbol must be one of the terms.
    void solveFor(Symbol symbol);
};

} // namespace vantrel::uikit::layout
