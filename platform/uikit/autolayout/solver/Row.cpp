/*
 * Keeps a row's terms sorted by symbol and treats magnitudes under epsilon as absent. Lookups and
 * edits binary-search for the position, add inserts or merges and erases a term that cancels, and
 * scale multiplies the constant, terms, written-out dummies and shared markers together so the row
 * stays one equation.
 */
#include "platform/uikit/autolayout/solver/Row.h"

#include <algorithm>
#include <cmath>

namespace vantrel::uikit::layout {
namespace {

template <typename Terms>
auto find(Terms& terms, Symbol symbol) {
    return std::lower_bound(terms.begin(), terms.end(), symbol,
                            [](const Row::Term& term, Symbol wanted) { return term.first < wanted; });
}

// Returns 0 for a symbol the row does not hold.
double coefficientIn(const std::vector<Row::Term>& terms, Symbol symbol) {
    auto found = find(terms, symbol);
    return found != terms.end() && found->first == symbol ? found->second : 0;
}

} // namespace

double Row::coefficient(Symbol symbol) const {
    return coefficientIn(terms, symbol);
}

double Row::dummyCoefficient(Symbol dummy) const {
    return coefficientIn(dummies, dummy);
}

void Row::add(Symbol symbol, double coefficient) {
    auto found = find(terms, symbol);
    if (found == terms.end() || found->first != symbol) {
        // A new term smaller than epsilon is never inserted, so no stored coefficient is ever
        // below it.
        if (std::fabs(coefficient) >= epsilon) {
            terms.emplace(found, symbol, coefficient);
        }
        return;
    }
    found->second += coefficient;
    // For example, 0.5 followed by an add of -0.5 leaves 0, and the term is erased.
    if (std::fabs(found->second) < epsilon) {
        terms.erase(found);
    }
}

void Row::remove(Symbol symbol) {
    auto found = find(terms, symbol);
    if (found != terms.end() && found->first == symbol) {
        terms.erase(found);
    }
}

void Row::scale(double factor) {
    constant *= factor;
    for (Term& term : terms) {
        term.second *= factor;
    }
    for (Term& term : dummies) {
        term.second *= factor;
    }
    // markers drops its node reference when the factor makes its coefficient 0.
    markers.scale(factor);
}

void Row::solveFor(Symbol symbol) {
    // Read before remove, which discards it. Example: 0 = 4 + 2x - 6y solved for x drops 2x and
    // scales the rest by -1/2, giving x = -2 + 3y.
    double coefficient = this->coefficient(symbol);
    remove(symbol);
    scale(-1.0 / coefficient);
}

} // namespace vantrel::uikit::layout
