#include "platform/uikit/autolayout/solver/Constraint.h"

namespace vantrel::uikit::layout {

Constraint::Constraint(const Expression& lhs, Relation relation, const Expression& rhs, double priority,
                       std::string description)
    : data_(std::make_shared<Data>(Data{lhs - rhs, relation, priority, std::move(description), {}})) {}

Constraint::Constraint(const Expression& lhs, Relation relation, const Expression& rhs, double priority,
                       Describer describe)
    : data_(std::make_shared<Data>(Data{lhs - rhs, relation, priority, {}, std::move(describe)})) {}

std::string Constraint::debugDescription() const {
    if (data_->describe) {
        return data_->describe();
    }
    if (!data_->description.empty()) {
        return data_->description;
    }
    Expression terms = data_->expression;
    terms.setConstant(0);
    static constexpr const char* relations[] = {" <= ", " == ", " >= "};
    std::string text = terms.describe() + relations[static_cast<int>(data_->relation)];
    Expression constant(this->constant());
    return text + constant.describe();
}

} // namespace vantrel::uikit::layout
