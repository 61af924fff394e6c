/*
 * Keeps the objective's coefficients in an array indexed by symbol, with terms_ counting the
 * nonzero ones; set is the only writer. Beside it, listed_ names every symbol that may be nonzero,
 * so clear touches only those. negative_ names every symbol that may be below -epsilon, so
 * lowestNegative scans a short list. Both lists keep stale entries, guarded against duplicates by
 * isListed_ and isNegative_, and are pruned lazily: listed_ in addScaled, negative_ in
 * lowestNegative.
 */
#include "platform/uikit/autolayout/solver/Objective.h"

#include <algorithm>
#include <cmath>

namespace vantrel::uikit::layout {

void Objective::set(Symbol symbol, double coefficient) {
    if (std::fabs(coefficient) < Row::epsilon) {
        coefficient = 0;
    }
    if (symbol >= coefficients_.size()) {
        // Symbols past the end already read as 0, so storing a zero there needs no growth.
        if (coefficient == 0) {
            return;
        }
        // Grows by at least half: with 10 slots, symbol 12 gives max(13, 15) = 15.
        std::size_t size = std::max<std::size_t>(symbol + 1, coefficients_.size() + coefficients_.size() / 2);
        coefficients_.resize(size, 0);
        isListed_.resize(size, 0);
        isNegative_.resize(size, 0);
    }
    double& held = coefficients_[symbol];
    // Going from 0 to nonzero adds one term, going from nonzero to 0 removes one, and any other
    // change leaves the count as it is.
    terms_ += (held == 0) - (coefficient == 0);
    held = coefficient;
    if (coefficient != 0 && !isListed_[symbol]) {
        isListed_[symbol] = 1;
        listed_.push_back(symbol);
    }
    // The flag stays set while the symbol is listed, even after it turns positive, so it is never
    // pushed twice.
    if (coefficient < -Row::epsilon && !isNegative_[symbol]) {
        isNegative_[symbol] = 1;
        negative_.push_back(symbol);
    }
}

void Objective::add(Symbol symbol, double coefficient) {
    set(symbol, this->coefficient(symbol) + coefficient);
}

void Objective::remove(Symbol symbol) {
    set(symbol, 0);
}

void Objective::addScaled(const Row& source, double factor, Symbol replaced) {
    constant += factor * source.constant;
    if (replaced != noSymbol) {
        remove(replaced);
    }
    for (const auto& [symbol, coefficient] : source.terms) {
        set(symbol, this->coefficient(symbol) + factor * coefficient);
    }
    // Compacts once the list exceeds twice the live terms plus 16; with 10 terms, that is at 37
    // entries. A dropped symbol gets its flag cleared, so a later nonzero value lists it again.
    if (listed_.size() > 2 * terms_ + 16) {
        std::erase_if(listed_, [this](Symbol symbol) {
            bool dropped = coefficients_[symbol] == 0;
            isListed_[symbol] = !dropped;
            return dropped;
        });
    }
}

void Objective::clear() {
    // Only listed symbols can be nonzero, so zeroing them zeroes the whole array without a full
    // pass.
    for (Symbol symbol : listed_) {
        coefficients_[symbol] = 0;
        isListed_[symbol] = 0;
    }
    for (Symbol symbol : negative_) {
        isNegative_[symbol] = 0;
    }
    listed_.clear();
    negative_.clear();
    terms_ = 0;
    constant = 0;
}

Symbol Objective::lowestNegative(const std::vector<Symbol>& excluded) {
    Symbol lowest = noSymbol;
    // Drops the candidates that are no longer below -epsilon first, so the list shrinks back to
    // the truly negative set.
    std::erase_if(negative_, [this](Symbol symbol) {
        bool dropped = coefficients_[symbol] >= -Row::epsilon;
        isNegative_[symbol] = !dropped;
        return dropped;
    });
    for (Symbol symbol : negative_) {
        if (symbol < lowest && std::find(excluded.begin(), excluded.end(), symbol) == excluded.end()) {
            lowest = symbol;
        }
    }
    return lowest;
}

} // namespace vantrel::uikit::layout
