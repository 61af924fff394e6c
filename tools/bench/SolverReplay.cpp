// Runs one screen written by tools/bench/screens.py through the layout solver.
//
//   solver_replay values FILE   the refused constraints, the values after the
//                               first solve and after the last edit
//   solver_replay time FILE     build + first solve and one edit, in seconds
//   solver_replay memory FILE   the peak memory the solver added, in bytes:
//                               "heap", the peak of the heap's live bytes
//                               (with the heap meter preloaded, see
//                               MallocMeter.cpp; -1 without it), and "memory",
//                               the rise of the resident high-water mark
//
// The constraints are made before any clock starts: the times are the
// solver's own. Refused constraints are paid for (the conflict search is part
// of the build).
#include "platform/foundation/HeapPolicy.h"
#include "platform/uikit/autolayout/solver/Solver.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <dlfcn.h>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using vantrel::uikit::layout::Constraint;
using vantrel::uikit::layout::Expression;
using vantrel::uikit::layout::Relation;
using vantrel::uikit::layout::Solver;
using vantrel::uikit::layout::Variable;

struct Screen {
    std::vector<Variable> variables;
    std::vector<Constraint> constraints;
    std::vector<std::pair<std::size_t, double>> edits;
    std::vector<std::pair<std::size_t, double>> suggestions;
    std::vector<std::pair<std::size_t, double>> steps;
};

Screen read(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    Screen screen;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "var") {
            std::string name;
            words >> name;
            screen.variables.emplace_back(name);
        } else if (kind == "c") {
            std::string relation;
            double priority = 0;
            double constant = 0;
            std::size_t count = 0;
            words >> relation >> priority >> constant >> count;
            std::vector<Expression::Term> terms;
            for (std::size_t i = 0; i < count; ++i) {
                std::size_t index = 0;
                double coefficient = 0;
                words >> index >> coefficient;
                terms.push_back({screen.variables.at(index), coefficient});
            }
            Relation parsed = relation == "le" ? Relation::lessOrEqual
                              : relation == "eq" ? Relation::equal
                                                 : Relation::greaterOrEqual;
            screen.constraints.emplace_back(Expression(std::move(terms), constant), parsed, Expression(), priority);
        } else if (kind == "edit" || kind == "suggest" || kind == "step") {
            std::size_t index = 0;
            double number = 0;
            words >> index >> number;
            auto& list = kind == "edit" ? screen.edits : kind == "suggest" ? screen.suggestions : screen.steps;
            list.emplace_back(index, number);
        }
        if (!words) {
            throw std::runtime_error("bad line in " + path + ": " + line);
        }
    }
    return screen;
}

// What a layout pass reads after each solve: the values that changed.
double readChanged(Solver& solver) {
    double sum = 0;
    for (const Variable& variable : solver.takeChangedVariables()) {
        sum += solver.value(variable);
    }
    return sum;
}

std::vector<std::size_t> build(Solver& solver, const Screen& screen) {
    std::vector<std::size_t> refused;
    for (std::size_t i = 0; i < screen.constraints.size(); ++i) {
        if (!solver.addConstraint(screen.constraints[i])) {
            refused.push_back(i);
        }
    }
    for (const auto& [index, priority] : screen.edits) {
        solver.addEditVariable(screen.variables[index], priority);
    }
    for (const auto& [index, value] : screen.suggestions) {
        (void)solver.suggestValue(screen.variables[index], value);
    }
    return refused;
}

void printValues(const char* label, const Solver& solver, const Screen& screen) {
    std::printf("%s", label);
    for (const Variable& variable : screen.variables) {
        std::printf(" %.17g", solver.value(variable));
    }
    std::printf("\n");
}

void values(const Screen& screen) {
    Solver solver;
    std::vector<std::size_t> refused = build(solver, screen);
    std::printf("refused");
    for (std::size_t index : refused) {
        std::printf(" %zu", index);
    }
    std::printf("\n");
    printValues("first", solver, screen);
    for (const auto& [index, value] : screen.steps) {
        (void)solver.suggestValue(screen.variables[index], value);
    }
    printValues("final", solver, screen);
}

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void time(const Screen& screen) {
    using Clock = std::chrono::steady_clock;
    // Median of repeated builds, over about a second (at least three, or
    // one that takes longer than that).
    std::vector<double> builds;
    Clock::time_point started = Clock::now();
    double sink = 0;
    while (builds.empty() || (builds.size() < 3 && seconds(started) < 1.0) ||
           (seconds(started) < 1.0 && builds.size() < 1000)) {
        Clock::time_point begin = Clock::now();
        {
            Solver solver;
            build(solver, screen);
            sink += readChanged(solver);
            builds.push_back(seconds(begin));
        }
    }
    std::sort(builds.begin(), builds.end());
    // Per edit: the median of rounds through every step.
    Solver solver;
    build(solver, screen);
    sink += readChanged(solver);
    std::vector<double> rounds;
    started = Clock::now();
    while (rounds.empty() || (rounds.size() < 3 && seconds(started) < 1.0) ||
           (seconds(started) < 1.0 && rounds.size() < 1000)) {
        Clock::time_point begin = Clock::now();
        for (const auto& [index, value] : screen.steps) {
            (void)solver.suggestValue(screen.variables[index], value);
            sink += readChanged(solver);
        }
        rounds.push_back(seconds(begin) / static_cast<double>(screen.steps.size()));
    }
    std::sort(rounds.begin(), rounds.end());
    std::printf("{\"build\": %.9g, \"edit\": %.9g, \"sink\": %.3g}\n", builds[builds.size() / 2],
                rounds[rounds.size() / 2], sink);
}

long statusKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) {
            return std::stol(line.substr(std::string(field).size()));
        }
    }
    return 0;
}

void memory(const Screen& screen) {
    // The peak from here on, less where it stands now: the screen's
    // constraints are made already, as they are for kiwisolver's figure.
    auto meterStart = reinterpret_cast<void (*)()>(dlsym(RTLD_DEFAULT, "malloc_meter_start"));
    auto meterPeak = reinterpret_cast<long long (*)()>(dlsym(RTLD_DEFAULT, "malloc_meter_peak"));
    std::ofstream("/proc/self/clear_refs") << "5";
    long before = statusKilobytes("VmRSS:");
    if (meterStart) {
        meterStart();
    }
    double sink = 0;
    {
        Solver solver;
        build(solver, screen);
        sink += readChanged(solver);
        for (const auto& [index, value] : screen.steps) {
            (void)solver.suggestValue(screen.variables[index], value);
            sink += readChanged(solver);
        }
    }
    long long heap = meterPeak ? meterPeak() : -1;
    long peak = statusKilobytes("VmHWM:");
    std::printf("{\"memory\": %ld, \"heap\": %lld, \"sink\": %.3g}\n", (peak - before) * 1024, heap, sink);
}

} // namespace

int main(int argc, char** argv) {
    vantrel::foundation::applyHeapPolicy();
    if (argc != 3) {
        std::fprintf(stderr, "usage: solver_replay values|time|memory FILE\n");
        return 2;
    }
    std::string mode = argv[1];
    try {
        Screen screen = read(argv[2]);
        if (mode == "values") {
            values(screen);
        } else if (mode == "time") {
            time(screen);
        } else if (mode == "memory") {
            memory(screen);
        } else {
            std::fprintf(stderr, "solver_replay: unknown mode %s\n", mode.c_str());
            return 2;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "solver_replay: %s\n", error.what());
        return 1;
    }
    return 0;
}
