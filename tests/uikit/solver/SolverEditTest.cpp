#include "platform/uikit/autolayout/solver/Solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace vantrel::uikit::layout {
namespace {

// Adds each constraint; true when none was refused.
bool addAll(Solver& solver, const std::vector<Constraint>& constraints) {
    bool all = true;
    for (const Constraint& constraint : constraints) {
        all = solver.addConstraint(constraint) && all;
    }
    return all;
}

std::vector<std::string> names(const std::vector<Variable>& variables) {
    std::vector<std::string> result;
    for (const Variable& variable : variables) {
        result.push_back(variable.name());
    }
    std::sort(result.begin(), result.end());
    return result;
}

TEST(SolverEdit, ConstantChangeMovesOnlyWhatDependsOnIt) {
    Solver solver;
    std::vector<Variable> lefts, widths;
    std::vector<Constraint> widthConstraints;
    for (int i = 0; i < 10; ++i) {
        lefts.emplace_back("left" + std::to_string(i));
        widths.emplace_back("width" + std::to_string(i));
        Expression previousRight = i == 0 ? Expression(0) : lefts[i - 1] + widths[i - 1];
        solver.addConstraint(Constraint(lefts[i], Relation::equal, previousRight + 8));
        widthConstraints.emplace_back(widths[i], Relation::equal, 100);
        solver.addConstraint(widthConstraints.back());
    }
    EXPECT_EQ(solver.takeChangedVariables().size(), 20u);
    EXPECT_TRUE(solver.takeChangedVariables().empty());

    solver.setConstant(widthConstraints[9], 50);
    EXPECT_EQ(names(solver.takeChangedVariables()), std::vector<std::string>{"width9"});
    EXPECT_DOUBLE_EQ(solver.value(widths[9]), 50);

    solver.setConstant(widthConstraints[7], 120);
    EXPECT_EQ(names(solver.takeChangedVariables()), (std::vector<std::string>{"left8", "left9", "width7"}));
    EXPECT_DOUBLE_EQ(solver.value(lefts[9]), 8 + 9 * 108 + 20);

    // Back and forth between fetches: nothing to report.
    solver.setConstant(widthConstraints[0], 90);
    solver.setConstant(widthConstraints[0], 100);
    EXPECT_TRUE(solver.takeChangedVariables().empty());
}

TEST(SolverEdit, ConstantOfAConstraintNotInTheSolverIsKeptForLater) {
    Solver solver;
    Variable x("x");
    Constraint pin(x, Relation::equal, 10);
    solver.setConstant(pin, 42);
    EXPECT_DOUBLE_EQ(pin.constant(), 42);
    solver.addConstraint(pin);
    EXPECT_DOUBLE_EQ(solver.value(x), 42);
}

// A closed side panel: panel width 0 with a 0.3 separator makes the stack
// -0.3 wide, against a stack that must not be narrower than 0. The solver
// refuses the change and keeps everything where it was; what gives way is the
// caller's decision.
TEST(SolverEdit, RequiredConflictFromAConstantIsRefusedAndChangesNothing) {
    Solver solver;
    Variable panel("panel.width"), separator("separator.width"), stack("stack.width");
    Constraint panelWidth(panel, Relation::equal, 300, Priority::required, "panel.width == constant");
    ASSERT_TRUE(addAll(solver, {
                                   {stack, Relation::greaterOrEqual, 0},
                                   {separator, Relation::equal, 0.3},
                                   {stack, Relation::equal, panel - separator},
                                   panelWidth,
                               }));
    EXPECT_DOUBLE_EQ(solver.value(stack), 299.7);
    solver.takeChangedVariables();

    EXPECT_FALSE(solver.setConstant(panelWidth, 0));
    EXPECT_DOUBLE_EQ(panelWidth.constant(), 300);
    EXPECT_DOUBLE_EQ(solver.value(panel), 300);
    EXPECT_DOUBLE_EQ(solver.value(stack), 299.7);
    EXPECT_TRUE(solver.takeChangedVariables().empty());

    // Still in force at its own priority: a constant that can hold is taken.
    EXPECT_TRUE(solver.setConstant(panelWidth, 100));
    EXPECT_DOUBLE_EQ(solver.value(stack), 99.7);
}

TEST(SolverEdit, DuplicateThatStopsAgreeingKeepsItsConstant) {
    Solver solver;
    Variable content("content.bottom"), root("root.bottom");
    Constraint base(content, Relation::equal, root - 0);
    Constraint repeat(content, Relation::equal, root - 0, Priority::required, "content.bottom == margin");
    ASSERT_TRUE(addAll(solver, {{root, Relation::equal, 600}, base, repeat}));

    EXPECT_FALSE(solver.setConstant(repeat, -20));
    EXPECT_DOUBLE_EQ(repeat.constant(), 0);
    EXPECT_DOUBLE_EQ(solver.value(content), 600);

    // Once the base goes, the repeat alone places the content and follows
    // its constant.
    solver.removeConstraint(base);
    EXPECT_DOUBLE_EQ(solver.value(content), 600);
    EXPECT_TRUE(solver.setConstant(repeat, -45));
    EXPECT_DOUBLE_EQ(solver.value(content), 555);
}

TEST(SolverEdit, RemovingOneOfTwoDuplicatesLeavesTheOtherInCharge) {
    Solver solver;
    Variable x("x"), y("y");
    Constraint first(x, Relation::equal, y + 8);
    Constraint second(x, Relation::equal, y + 8);
    Constraint anchor(y, Relation::equal, 2);
    ASSERT_TRUE(addAll(solver, {anchor, first, second}));
    solver.removeConstraint(first);
    EXPECT_DOUBLE_EQ(solver.value(x), 10);
    solver.setConstant(anchor, 5);
    EXPECT_DOUBLE_EQ(solver.value(x), 13);
    solver.setConstant(second, 1);
    EXPECT_DOUBLE_EQ(solver.value(x), 6);
}

TEST(SolverEdit, EditVariableFollowsSuggestionsWithinRequiredBounds) {
    Solver solver;
    Variable x("x"), y("y");
    solver.addConstraint(Constraint(x, Relation::lessOrEqual, 100));
    solver.addConstraint(Constraint(y, Relation::equal, x + 1));
    solver.addEditVariable(x, Priority::high);
    EXPECT_TRUE(solver.hasEditVariable(x));

    EXPECT_TRUE(solver.suggestValue(x, 50));
    EXPECT_DOUBLE_EQ(solver.value(y), 51);
    EXPECT_TRUE(solver.suggestValue(x, 150));
    EXPECT_DOUBLE_EQ(solver.value(x), 100);
    EXPECT_TRUE(solver.suggestValue(x, -5));
    EXPECT_DOUBLE_EQ(solver.value(y), -4);

    EXPECT_FALSE(solver.suggestValue(y, 3));
    EXPECT_DOUBLE_EQ(solver.value(y), -4);
    solver.removeEditVariable(x);
    EXPECT_FALSE(solver.hasEditVariable(x));
    EXPECT_FALSE(solver.suggestValue(x, 7));
}

// Every part of the total is solved after the total itself, so the total's
// row is rewritten once per part: its constant edits must still reach it.
TEST(SolverEdit, TotalOfManyPartsFollowsEachPart) {
    Solver solver;
    Variable total("total");
    std::vector<Variable> parts;
    Expression sum;
    for (int k = 0; k < 200; ++k) {
        parts.emplace_back("part" + std::to_string(k));
        sum += parts.back();
    }
    solver.addConstraint(Constraint(total, Relation::equal, sum));
    std::vector<Constraint> pins;
    for (int k = 0; k < 200; ++k) {
        pins.emplace_back(parts[k], Relation::equal, k);
        solver.addConstraint(pins.back());
    }
    EXPECT_DOUBLE_EQ(solver.value(total), 19900);

    solver.setConstant(pins[3], 103);
    solver.setConstant(pins[150], 0);
    EXPECT_DOUBLE_EQ(solver.value(total), 19900 + 100 - 150);

    solver.removeConstraint(pins[10]);
    pins[10] = Constraint(parts[10], Relation::equal, -10);
    solver.addConstraint(pins[10]);
    EXPECT_DOUBLE_EQ(solver.value(total), 19900 + 100 - 150 - 20);
    solver.setConstant(pins[199], 0);
    EXPECT_DOUBLE_EQ(solver.value(total), 19900 + 100 - 150 - 20 - 199);
}

// A tree of views laid out left to right, each with the preferences a label
// has (a target width at high or low priority, a softer upper bound, a
// required minimum, a fallback width) and two copies of its position; all of
// them edited, removed and added back at random. After every step the solver
// must agree with the values the layout should have, with a solver built from
// scratch on the same constraints, and with what takeChangedVariables has
// reported so far.
class RandomEdits : public ::testing::Test {
protected:
    static constexpr double fallbackPriority = 100;

    struct View {
        explicit View(const std::string& name)
            : left(name + ".left"), width(name + ".width"), top(name + ".top"), height(name + ".height") {}

        Variable left, width, top, height;
        int parent = -1;
        int children = 0;
        double factor = 1;   // left = parent.left + factor·parent.width + gap
        std::optional<Constraint> gap, repeatedGap, target, minimum, maximum;
        bool hasGap = false, hasRepeat = false, hasTarget = false, hasMinimum = false, hasMaximum = false;
        double suggestedHeight = 10;
    };

    // A random tree, or with `chain` each view the child of the one before:
    // then the last views' positions hang on hundreds of required equations.
    void build(int count, bool chain = false) {
        for (int i = 0; i < count; ++i) {
            View& view = views.emplace_back("v" + std::to_string(i));
            if (i == 0) {
                add(Constraint(view.left, Relation::equal, 0));
                add(Constraint(view.top, Relation::equal, 0));
            } else {
                do {
                    view.parent = chain ? i - 1 : std::uniform_int_distribution<int>(0, i - 1)(random);
                } while (views[view.parent].children == 4);
                ++views[view.parent].children;
                view.factor = i % 3 == 0 ? 0.5 : 1;
                const View& parent = views[view.parent];
                Expression anchor = parent.left + view.factor * parent.width;
                double gap = between(0, 20);
                view.gap = Constraint(view.left, Relation::equal, anchor + gap);
                view.repeatedGap = Constraint(view.left, Relation::equal, anchor + gap);
                view.hasGap = true;
                add(*view.gap);
                // Where a view without a position goes; weaker than anything
                // that decides a width, so it never moves its parent.
                add(Constraint(view.left, Relation::equal, parent.left, Priority::weak));
                add(Constraint(view.top, Relation::equal, parent.top + 5));
            }
            double priority = i % 2 == 0 ? Priority::high : Priority::low;
            view.target = Constraint(view.width, Relation::equal, between(0, 200), priority);
            view.minimum = Constraint(view.width, Relation::greaterOrEqual, between(0, 80));
            view.maximum = Constraint(view.width, Relation::lessOrEqual, between(40, 250), 500);
            add(Constraint(view.width, Relation::equal, 50, fallbackPriority));
            add(*view.minimum);
            add(*view.target);
            add(*view.maximum);
            view.hasTarget = view.hasMinimum = view.hasMaximum = true;
            add(Constraint(view.height, Relation::greaterOrEqual, 10));
            solver.addEditVariable(view.height, Priority::high);
        }
    }

    double between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

    void add(const Constraint& constraint) {
        EXPECT_TRUE(solver.addConstraint(constraint));
        order.push_back(constraint);
    }

    void remove(const Constraint& constraint) {
        solver.removeConstraint(constraint);
        order.erase(std::find(order.begin(), order.end(), constraint));
    }

    void toggle(const Constraint& constraint, bool& present) {
        if (present) {
            remove(constraint);
        } else {
            add(constraint);
        }
        present = !present;
    }

    void step() {
        View& view = views[std::uniform_int_distribution<std::size_t>(0, views.size() - 1)(random)];
        int action = std::uniform_int_distribution<int>(0, 9)(random);
        bool flip = std::uniform_int_distribution<int>(0, 3)(random) == 0;
        switch (action) {
        case 0:
        case 1:
            if (flip) {
                toggle(*view.target, view.hasTarget);
            } else {
                EXPECT_TRUE(solver.setConstant(*view.target, between(0, 200)));
            }
            break;
        case 2:
        case 3:
            if (flip) {
                toggle(*view.minimum, view.hasMinimum);
            } else {
                EXPECT_TRUE(solver.setConstant(*view.minimum, between(0, 120)));
            }
            break;
        case 4:
            if (flip) {
                toggle(*view.maximum, view.hasMaximum);
            } else {
                EXPECT_TRUE(solver.setConstant(*view.maximum, between(20, 250)));
            }
            break;
        case 5:
        case 6:
            stepPosition(view);
            break;
        default:
            view.suggestedHeight = between(0, 40);
            EXPECT_TRUE(solver.suggestValue(view.height, view.suggestedHeight));
            break;
        }
    }

    // The two copies of a view's position agree whenever both are in, so
    // nothing ever conflicts.
    void stepPosition(View& view) {
        if (view.parent < 0) {
            return;
        }
        bool first = std::uniform_int_distribution<int>(0, 1)(random) == 0;
        Constraint& chosen = first ? *view.gap : *view.repeatedGap;
        bool& chosenIn = first ? view.hasGap : view.hasRepeat;
        const Constraint& other = first ? *view.repeatedGap : *view.gap;
        bool otherIn = first ? view.hasRepeat : view.hasGap;
        if (chosenIn && !otherIn && std::uniform_int_distribution<int>(0, 1)(random) == 0) {
            EXPECT_TRUE(solver.setConstant(chosen, between(0, 20)));
            return;
        }
        if (!chosenIn) {
            EXPECT_TRUE(solver.setConstant(chosen, otherIn ? other.constant() : between(0, 20)));
        }
        toggle(chosen, chosenIn);
    }

    // What the layout should be: each width settles its preferences from the
    // strongest down, then positions follow the tree; a view without either
    // copy of its position sits at its parent's left.
    double expectedWidth(const View& view) const {
        double low = view.hasMinimum ? view.minimum->constant() : -std::numeric_limits<double>::infinity();
        double high = std::numeric_limits<double>::infinity();
        auto settle = [&](double value) { low = high = std::clamp(value, low, high); };
        bool targetHigh = view.target->priority() > 500;
        if (view.hasTarget && targetHigh) {
            settle(view.target->constant());
        }
        if (view.hasMaximum) {
            high = view.maximum->constant() >= low ? std::min(high, view.maximum->constant()) : low;
        }
        if (view.hasTarget && !targetHigh) {
            settle(view.target->constant());
        }
        settle(50);
        return low;
    }

    std::map<const void*, double> expectedValues() const {
        std::map<const void*, double> expected;
        std::vector<double> lefts, widths, tops;
        for (const View& view : views) {
            widths.push_back(expectedWidth(view));
            if (view.parent < 0) {
                lefts.push_back(0);
                tops.push_back(0);
            } else {
                double anchor = lefts[view.parent] + view.factor * widths[view.parent];
                lefts.push_back(view.hasGap      ? anchor + view.gap->constant()
                                : view.hasRepeat ? anchor + view.repeatedGap->constant()
                                                 : lefts[view.parent]);
                tops.push_back(tops[view.parent] + 5);
            }
            expected[view.left.identity()] = lefts.back();
            expected[view.width.identity()] = widths.back();
            expected[view.top.identity()] = tops.back();
            expected[view.height.identity()] = std::max(10.0, view.suggestedHeight);
        }
        return expected;
    }

    // Each view's position held by one copy of it gets a new gap: the
    // change must reach exactly the views that hang on it.
    void moveEveryGap(int stepNumber) {
        for (View& view : views) {
            if (view.hasGap != view.hasRepeat) {
                EXPECT_TRUE(solver.setConstant(view.hasGap ? *view.gap : *view.repeatedGap, between(0, 20)));
                checkLayout(stepNumber);
                if (HasFatalFailure()) {
                    return;
                }
            }
        }
    }

    void checkLayout(int stepNumber) {
        for (const Variable& variable : solver.takeChangedVariables()) {
            seen[variable.identity()] = solver.value(variable);
        }
        std::map<const void*, double> expected = expectedValues();
        for (const View& view : views) {
            for (const Variable& variable : {view.left, view.width, view.top, view.height}) {
                double value = solver.value(variable);
                ASSERT_NEAR(value, expected[variable.identity()], 1e-6) << variable.name() << " at step " << stepNumber;
                ASSERT_NEAR(value, seen[variable.identity()], 1e-6) << variable.name() << " at step " << stepNumber;
            }
        }
    }

    void check(int stepNumber) {
        for (const Variable& variable : solver.takeChangedVariables()) {
            seen[variable.identity()] = solver.value(variable);
        }
        Solver fresh;
        for (const Constraint& constraint : order) {
            EXPECT_TRUE(fresh.addConstraint(constraint));
        }
        for (const View& view : views) {
            fresh.addEditVariable(view.height, Priority::high);
            EXPECT_TRUE(fresh.suggestValue(view.height, view.suggestedHeight));
        }
        std::map<const void*, double> expected = expectedValues();
        for (const View& view : views) {
            for (const Variable& variable : {view.left, view.width, view.top, view.height}) {
                double value = solver.value(variable);
                ASSERT_NEAR(value, expected[variable.identity()], 1e-6) << variable.name() << " at step " << stepNumber;
                ASSERT_NEAR(value, fresh.value(variable), 1e-6) << variable.name() << " at step " << stepNumber;
                ASSERT_NEAR(value, seen[variable.identity()], 1e-6) << variable.name() << " at step " << stepNumber;
            }
        }
    }

    std::mt19937 random{20240601};
    std::vector<View> views;
    std::vector<Constraint> order;
    std::map<const void*, double> seen;
    Solver solver;
};

TEST_F(RandomEdits, AgreeWithTheLayoutAndWithSolvingFromScratch) {
    build(30);
    check(0);
    for (int i = 1; i <= 3000; ++i) {
        step();
        check(i);
        if (HasFatalFailure()) {
            return;
        }
    }
}

// Rows that depend on more equations than a row writes out share them
// instead; edits move them between the two forms and back.
TEST_F(RandomEdits, AgreeOnADeepChain) {
    build(320, true);
    check(0);
    for (int i = 1; i <= 600; ++i) {
        step();
        if (i % 20 == 0) {
            check(i);
            moveEveryGap(i);
        } else {
            checkLayout(i);
        }
        if (HasFatalFailure()) {
            return;
        }
    }
}

} // namespace
} // namespace vantrel::uikit::layout
