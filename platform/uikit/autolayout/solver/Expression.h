/*
 * Declares the solver's linear expression: variable-coefficient terms plus a constant. Implicit
 * conversions from a number or a Variable let mixed arithmetic such as `left + 8` build one. The
 * free operators return new expressions, and the compound ones change the expression in place.
 */
#pragma once

#include "platform/uikit/autolayout/solver/Variable.h"

#include <string>
#include <vector>

namespace vantrel::uikit::layout {

// A linear expression: Σ coefficient·variable + constant. Built with the
// operators below, e.g. `left + width + 8` or `2 * width - height`.
class Expression {
public:
    struct Term {
        Variable variable;
        double coefficient;
    };

    // Implicit, so 8 becomes an expression with no terms and constant 8.
    Expression(double constant = 0) : constant_(constant) {}
    // A variable becomes the single term 1·variable with constant 0.
    Expression(const Variable& variable) : terms_{{variable, 1.0}} {}
    Expression(std::vector<Term> terms, double constant)
        : terms_(std::move(terms)), constant_(constant) {}

    const std::vector<Term>& terms() const { return terms_; }
    double constant() const { return constant_; }
    void setConstant(double constant) { constant_ = constant; }

    Expression& operator+=(const Expression& other);
    Expression& operator-=(const Expression& other);
    Expression& operator*=(double factor);

    // Readable form for diagnostics, e.g. "view2.left - view1.width + 8".
    std::string describe() const;

private:
    // May hold the same variable more than once.
    std::vector<Term> terms_;
    double constant_ = 0;
};

Expression operator+(Expression lhs, const Expression& rhs);
Expression operator-(Expression lhs, const Expression& rhs);
Expression operator-(Expression operand);
Expression operator*(Expression lhs, double factor);
Expression operator*(double factor, Expression rhs);
Expression operator/(Expression lhs, double divisor);

} // namespace vantrel::uikit::layout
