#pragma once

#include "platform/uikit/autolayout/solver/Expression.h"
#include "platform/uikit/autolayout/solver/Priority.h"

#include <functional>
#include <memory>
#include <string>

namespace vantrel::uikit::layout {

enum class Relation { lessOrEqual, equal, greaterOrEqual };

// `lhs relation rhs` at a priority. A constraint is a handle: copies name the
// same constraint, which is what Solver::addConstraint/removeConstraint and
// setConstant take.
//
// Its constant reads as in `terms relation constant` with every variable on the
// left: for `view2.left == view1.left + view1.width + 8` it is 8, for
// `width == 100` it is 100. Solver::setConstant changes it.
class Constraint {
public:
    // Gives the constraint's name when a diagnostic needs it, for a caller
    // whose name for it changes while it is in force.
    using Describer = std::function<std::string()>;

    Constraint(const Expression& lhs, Relation relation, const Expression& rhs,
               double priority = Priority::required, std::string description = {});
    Constraint(const Expression& lhs, Relation relation, const Expression& rhs, double priority,
               Describer describe);

    // lhs - rhs.
    const Expression& expression() const { return data_->expression; }
    Relation relation() const { return data_->relation; }
    double priority() const { return data_->priority; }
    double constant() const { return -data_->expression.constant(); }
    // Every number of it finite and its priority above 0: what a solver
    // takes in.
    bool finite() const;

    // What a diagnostic names the constraint by: the caller's description or
    // describer when one was given, the constraint written out otherwise.
    std::string debugDescription() const;

    const void* identity() const { return data_.get(); }
    bool operator==(const Constraint& other) const { return data_ == other.data_; }

private:
    friend class Solver;

    struct Data {
        Expression expression;
        Relation relation;
        double priority;
        std::string description;
        Describer describe;
    };

    void setConstant(double constant) const { data_->expression.setConstant(-constant); }

    std::shared_ptr<Data> data_;
};

} // namespace vantrel::uikit::layout
