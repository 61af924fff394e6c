// The layout engine on the systems run-layout-bench also gives kiwisolver:
// chains of views (left = previous right + 8, width 100, top 10, height 20)
// solved from nothing, and one constant edit in a chain of 100 views; and, for
// ours alone, a solved chain let go of constraint by constraint.
#include "platform/uikit/autolayout/solver/Solver.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using vantrel::uikit::layout::Constraint;
using vantrel::uikit::layout::Expression;
using vantrel::uikit::layout::Relation;
using vantrel::uikit::layout::Solver;
using vantrel::uikit::layout::Variable;

struct Chain {
    explicit Chain(int count) {
        for (int i = 0; i < count; ++i) {
            std::string name = "view" + std::to_string(i);
            variables.emplace_back(name + ".left");
            variables.emplace_back(name + ".top");
            variables.emplace_back(name + ".width");
            variables.emplace_back(name + ".height");
        }
        for (int i = 0; i < count; ++i) {
            Expression previousRight = i == 0 ? Expression(0) : left(i - 1) + width(i - 1);
            constraints.emplace_back(left(i), Relation::equal, previousRight + 8);
            constraints.emplace_back(width(i), Relation::equal, 100);
            constraints.emplace_back(top(i), Relation::equal, 10);
            constraints.emplace_back(height(i), Relation::equal, 20);
        }
    }

    const Variable& left(int i) const { return variables[4 * i]; }
    const Variable& top(int i) const { return variables[4 * i + 1]; }
    const Variable& width(int i) const { return variables[4 * i + 2]; }
    const Variable& height(int i) const { return variables[4 * i + 3]; }

    std::vector<Variable> variables;
    std::vector<Constraint> constraints;
};

// Solve the chain from an empty solver and read every value back, as a first
// layout pass does.
void chain(benchmark::State& state) {
    Chain system(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Solver solver;
        for (const Constraint& constraint : system.constraints) {
            solver.addConstraint(constraint);
        }
        double sum = 0;
        for (const Variable& variable : solver.takeChangedVariables()) {
            sum += solver.value(variable);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["views"] = static_cast<double>(state.range(0));
}
BENCHMARK(chain)->Name("Chain")->Arg(60)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Change the first view's width in a solved chain (every view to its right
// moves), re-solve and fetch what changed.
void incrementalEdit(benchmark::State& state) {
    Chain system(static_cast<int>(state.range(0)));
    Solver solver;
    for (const Constraint& constraint : system.constraints) {
        solver.addConstraint(constraint);
    }
    solver.takeChangedVariables();
    const Constraint& firstWidth = system.constraints[1];
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        solver.setConstant(firstWidth, wide ? 150 : 100);
        double sum = 0;
        for (const Variable& variable : solver.takeChangedVariables()) {
            sum += solver.value(variable);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(incrementalEdit)->Name("IncrementalEdit")->Arg(100)->Unit(benchmark::kMicrosecond);

// Remove every constraint of a solved chain, first to last, as a screen that is
// let go of does: each is a required equation.
void chainRelease(benchmark::State& state) {
    Chain system(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto solver = std::make_unique<Solver>();
        for (const Constraint& constraint : system.constraints) {
            solver->addConstraint(constraint);
        }
        solver->takeChangedVariables();
        state.ResumeTiming();
        for (const Constraint& constraint : system.constraints) {
            solver->removeConstraint(constraint);
        }
        benchmark::DoNotOptimize(solver->takeChangedVariables().size());
        state.PauseTiming();
        solver.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(chainRelease)->Name("ChainRelease")->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

} // namespace
