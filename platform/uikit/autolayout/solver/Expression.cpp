/*
 * Implements linear-expression arithmetic. Terms are appended, not merged, so one variable may
 * appear in several terms. The binary operators take their left operand by value and reuse the
 * compound forms, and describe writes the result for diagnostics.
 */
#include "platform/uikit/autolayout/solver/Expression.h"

#include <cmath>
#include <sstream>

namespace vantrel::uikit::layout {

Expression& Expression::operator+=(const Expression& other) {
    // x + x keeps two terms of coefficient 1 each.
    terms_.insert(terms_.end(), other.terms_.begin(), other.terms_.end());
    constant_ += other.constant_;
    return *this;
}

Expression& Expression::operator-=(const Expression& other) {
    // Reserving first means push_back does not reallocate, so the loop still holds when other is
    // this same expression.
    terms_.reserve(terms_.size() + other.terms_.size());
    for (const Term& term : other.terms_) {
        terms_.push_back({term.variable, -term.coefficient});
    }
    constant_ -= other.constant_;
    return *this;
}

Expression& Expression::operator*=(double factor) {
    for (Term& term : terms_) {
        term.coefficient *= factor;
    }
    constant_ *= factor;
    return *this;
}

std::string Expression::describe() const {
    std::ostringstream out;
    bool first = true;
    auto writeSigned = [&](double value, const std::string& name) {
        // After a first term, coefficient -1 on "w" writes " - w", 2 writes " + 2*w", and a
        // constant of -8 writes " - 8".
        double magnitude = std::fabs(value);
        if (first) {
            out << (value < 0 ? "-" : "");
        } else {
            out << (value < 0 ? " - " : " + ");
        }
        if (name.empty() || magnitude != 1.0) {
            out << magnitude;
            if (!name.empty()) {
                out << '*';
            }
        }
        out << name;
        first = false;
    };
    for (const Term& term : terms_) {
        // Unnamed variables print as "?".
        writeSigned(term.coefficient, term.variable.name().empty() ? "?" : term.variable.name());
    }
    // A zero constant is written only when nothing came before it, so an empty expression reads
    // "0".
    if (constant_ != 0 || first) {
        writeSigned(constant_, {});
    }
    return out.str();
}

Expression operator+(Expression lhs, const Expression& rhs) {
    return lhs += rhs;
}

Expression operator-(Expression lhs, const Expression& rhs) {
    return lhs -= rhs;
}

Expression operator-(Expression operand) {
    return operand *= -1.0;
}

Expression operator*(Expression lhs, double factor) {
    return lhs *= factor;
}

Expression operator*(double factor, Expression rhs) {
    return rhs *= factor;
}

Expression operator/(Expression lhs, double divisor) {
    // Multiplies by the reciprocal, so a divisor of 0 gives infinite or NaN numbers, which
    // Constraint::finite rejects.
    return lhs *= 1.0 / divisor;
}

} // namespace vantrel::uikit::layout
