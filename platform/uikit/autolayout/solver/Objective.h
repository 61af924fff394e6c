#pragma once

#include "platform/uikit/autolayout/solver/Row.h"
#include "platform/uikit/autolayout/solver/Symbol.h"

#include <cstdint>
#include <vector>

namespace vantrel::uikit::layout {

// The row the simplex minimises (Σ weight·error, or the artificial symbol of
// a phase one), kept dense by symbol. It holds a term of nearly every error
// symbol, thousands on a large screen, and every pivot adds a short row into
// it: here that is a few direct writes rather than a merge through all of it.
class Objective {
public:
    double constant = 0;

    double coefficient(Symbol symbol) const {
        return symbol < coefficients_.size() ? coefficients_[symbol] : 0;
    }
    // Coefficients smaller than Row::epsilon are taken for 0, as in a row.
    void add(Symbol symbol, double coefficient);
    void remove(Symbol symbol);
    // this += factor·source, without `replaced` (the symbol source stands for).
    void addScaled(const Row& source, double factor, Symbol replaced = noSymbol);
    // Every term, back to an objective of 0.
    void clear();

    // The lowest symbol whose coefficient is below -Row::epsilon and that
    // `excluded` does not list; noSymbol when there is none.
    Symbol lowestNegative(const std::vector<Symbol>& excluded);

private:
    void set(Symbol symbol, double coefficient);

    std::vector<double> coefficients_;   // by symbol; 0 for the symbols it does not hold
    // The symbols that may hold a coefficient, for the scans: symbols that
    // drop out stay listed until the list is twice the terms.
    std::vector<Symbol> listed_;
    std::vector<std::uint8_t> isListed_;   // by symbol
    // The symbols that may hold a negative coefficient, the only ones the
    // simplex looks for and few at any time; checked when scanned.
    std::vector<Symbol> negative_;
    std::vector<std::uint8_t> isNegative_;   // by symbol
    std::size_t terms_ = 0;
};

} // namespace vantrel::uikit::layout
