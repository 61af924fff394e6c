/*
 * Builds solver constraints by folding both sides into one expression lhs - rhs, held in data
 * shared by every copy of the handle, and names them for diagnostics.
 */
#include "platform/uikit/autolayout/solver/Constraint.h"

#include <cmath>

namespace vantrel::uikit::layout {

Constraint::Constraint(const Expression& lhs, Relation relation, const Expression& rhs, double priority,
                       std::string description)
    : data_(std::make_shared<Data>(Data{lhs - rhs, relation, priority, std::move(description), {}})) {}

Constraint::Constraint(const Expression& lhs, Relation relation, const Expression& rhs, double priority,
                       Describer describe)
    : data_(std::make_shared<Data>(Data{lhs - rhs, relation, priority, {}, std::move(describe)})) {}

bool Constraint::finite() const {
    // NaN or a priority of 0 or below fails this check.
    bool finite = std::isfinite(constant()) && std::isfinite(priority()) && priority() > 0;
    for (const Expression::Term& term : expression().terms()) {
        finite = finite && std::isfinite(term.coefficient);
    }
    return finite;
}

std::string Constraint::debugDescription() const {
    if (data_->describe) {
        return data_->describe();
    }
    if (!data_->description.empty()) {
        return data_->description;
    }
    // Fallback form: the terms with the constant zeroed, the relation, then constant(). `width -
    // 100` with equal prints "width == 100".
    Expression terms = data_->expression;
    terms.setConstant(0);
    // Indexed by the enum, so it follows Relation's order: lessOrEqual, equal, greaterOrEqual.
    static constexpr const char* relations[] = {" <= ", " == ", " >= "};
    std::string text = terms.describe() + relations[static_cast<int>(data_->relation)];
    Expression constant(this->constant());
    return text + constant.describe();
}

} // namespace vantrel::uikit::layout
