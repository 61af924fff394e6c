#include "platform/uikit/autolayout/solver/Row.h"

#include <algorithm>
#include <cmath>

namespace vantrel::uikit::layout {

double Row::coefficient(Symbol symbol) const {
    for (const Term& term : terms) {
        if (term.first == symbol) {
            return term.second;
        }
    }
    return 0;
}

void Row::add(Symbol symbol, double coefficient) {
    auto found = std::find_if(terms.begin(), terms.end(), [&](const Term& term) { return term.first == symbol; });
    if (found == terms.end()) {
        if (std::fabs(coefficient) >= epsilon) {
            terms.emplace_back(symbol, coefficient);
        }
        return;
    }
    found->second += coefficient;
    if (std::fabs(found->second) < epsilon) {
        *found = terms.back();
        terms.pop_back();
    }
}

void Row::remove(Symbol symbol) {
    auto found = std::find_if(terms.begin(), terms.end(), [&](const Term& term) { return term.first == symbol; });
    if (found != terms.end()) {
        *found = terms.back();
        terms.pop_back();
    }
}

void Row::scale(double factor) {
    constant *= factor;
    for (Term& term : terms) {
        term.second *= factor;
    }
    markers.scale(factor);
}

void Row::solveFor(Symbol symbol) {
    double coefficient = this->coefficient(symbol);
    remove(symbol);
    scale(-1.0 / coefficient);
}

} // namespace vantrel::uikit::layout
