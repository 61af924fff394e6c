#include "platform/uikit/autolayout/solver/Solver.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace vantrel::uikit::layout {
namespace {

// A view's frame as four unknowns; right and bottom are derived.
struct Frame {
    explicit Frame(const std::string& name)
        : left(name + ".left"), top(name + ".top"), width(name + ".width"), height(name + ".height") {}

    Expression right() const { return left + width; }
    Expression bottom() const { return top + height; }

    Variable left, top, width, height;
};

// Adds each constraint; true when none was refused.
bool addAll(Solver& solver, const std::vector<Constraint>& constraints) {
    bool all = true;
    for (const Constraint& constraint : constraints) {
        all = solver.addConstraint(constraint) && all;
    }
    return all;
}

struct KnownSystem {
    const char* name;
    std::vector<Constraint> (*build)(const Variable& x, const Variable& y);
    double x;
    double y;
};

class SmallSystems : public ::testing::TestWithParam<KnownSystem> {};

TEST_P(SmallSystems, SolveToTheKnownValues) {
    Variable x("x"), y("y");
    Solver solver;
    EXPECT_TRUE(addAll(solver, GetParam().build(x, y)));
    EXPECT_NEAR(solver.value(x), GetParam().x, 1e-9);
    EXPECT_NEAR(solver.value(y), GetParam().y, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Layout, SmallSystems,
    ::testing::Values(
        KnownSystem{"TwoEquationsInTwoUnknowns",
                    [](const Variable& x, const Variable& y) {
                        return std::vector<Constraint>{{x + y, Relation::equal, 30}, {x - y, Relation::equal, 10}};
                    },
                    20, 10},
        KnownSystem{"Coefficients",
                    [](const Variable& x, const Variable& y) {
                        return std::vector<Constraint>{{2 * x, Relation::equal, y + 4}, {y, Relation::equal, 6}};
                    },
                    5, 6},
        KnownSystem{"PreferenceInsideBounds",
                    [](const Variable& x, const Variable& y) {
                        return std::vector<Constraint>{{x, Relation::greaterOrEqual, 10},
                                                       {x, Relation::lessOrEqual, 20},
                                                       {x, Relation::equal, 15, Priority::weak},
                                                       {y, Relation::equal, x * 0.5}};
                    },
                    15, 7.5},
        KnownSystem{"PreferenceClampedByUpperBound",
                    [](const Variable& x, const Variable& y) {
                        return std::vector<Constraint>{{x, Relation::greaterOrEqual, 10},
                                                       {x, Relation::lessOrEqual, 20},
                                                       {x, Relation::equal, 25, Priority::weak},
                                                       {y, Relation::equal, x}};
                    },
                    20, 20},
        KnownSystem{"PreferenceClampedByLowerBound",
                    [](const Variable& x, const Variable& y) {
                        return std::vector<Constraint>{{x, Relation::equal, 5, Priority::weak},
                                                       {x, Relation::greaterOrEqual, 10},
                                                       {x, Relation::lessOrEqual, 20},
                                                       {y, Relation::equal, 1}};
                    },
                    10, 1},
        // The inequality makes x basic through its slack first; the equation
        // then has no subject of its own and needs the artificial phase.
        KnownSystem{"EquationAfterInequalityOnTheSameVariable",
                    [](const Variable& x, const Variable& y) {
                        return std::vector<Constraint>{{x, Relation::greaterOrEqual, 10},
                                                       {y, Relation::greaterOrEqual, x + 5},
                                                       {x, Relation::equal, 20},
                                                       {y, Relation::equal, 25}};
                    },
                    20, 25},
        KnownSystem{"SameEquationTwiceIsNoConflict",
                    [](const Variable& x, const Variable& y) {
                        return std::vector<Constraint>{{x, Relation::equal, y + 8},
                                                       {y, Relation::equal, 2},
                                                       {x, Relation::equal, y + 8}};
                    },
                    10, 2},
        KnownSystem{"ImpliedEquationIsNoConflict",
                    [](const Variable& x, const Variable& y) {
                        return std::vector<Constraint>{{x + y, Relation::equal, 10},
                                                       {x - y, Relation::equal, 4},
                                                       {3 * x + y, Relation::equal, 24}};
                    },
                    7, 3}),
    [](const ::testing::TestParamInfo<KnownSystem>& info) { return std::string(info.param.name); });

TEST(Solver, ChainOfSixtyViewsIsExact) {
    Solver solver;
    std::vector<Frame> views;
    for (int i = 0; i < 60; ++i) {
        views.emplace_back("view" + std::to_string(i));
    }
    for (int i = 0; i < 60; ++i) {
        Expression previousRight = i == 0 ? Expression(0) : views[i - 1].right();
        solver.addConstraint(Constraint(views[i].left, Relation::equal, previousRight + 8));
        solver.addConstraint(Constraint(views[i].width, Relation::equal, 100));
        solver.addConstraint(Constraint(views[i].top, Relation::equal, 10));
        solver.addConstraint(Constraint(views[i].height, Relation::equal, 20));
    }
    for (int i = 0; i < 60; ++i) {
        EXPECT_EQ(solver.value(views[i].left), 8 + 108.0 * i) << i;
        EXPECT_EQ(solver.value(views[i].width), 100);
        EXPECT_EQ(solver.value(views[i].top), 10);
        EXPECT_EQ(solver.value(views[i].height), 20);
    }
}

// Insets are given as (top, left, bottom, right) = (10, 20, 30, 40).
TEST(Solver, ContainerInsetInRoot) {
    Solver solver;
    Frame root("root"), container("container");
    struct {
        double top = 10, left = 20, bottom = 30, right = 40;
    } insets;
    addAll(solver, {
        {root.left, Relation::equal, 0},
        {root.top, Relation::equal, 0},
        {root.width, Relation::equal, 375},
        {root.height, Relation::equal, 667},
        {container.left, Relation::equal, root.left + insets.left},
        {container.top, Relation::equal, root.top + insets.top},
        {container.right(), Relation::equal, root.right() - insets.right},
        {container.bottom(), Relation::equal, root.bottom() - insets.bottom},
    });
    EXPECT_DOUBLE_EQ(solver.value(container.left), 20);
    EXPECT_DOUBLE_EQ(solver.value(container.top), 10);
    EXPECT_DOUBLE_EQ(solver.value(container.width), 375 - 20 - 40);
    EXPECT_DOUBLE_EQ(solver.value(container.height), 667 - 10 - 30);
}

struct Contest {
    const char* name;
    double firstPriority;
    double firstValue;
    double secondPriority;
    double secondValue;
    double expected;
};

class Strengths : public ::testing::TestWithParam<Contest> {};

// Two constraints that want x at different values: the stronger one wins,
// whichever comes first.
TEST_P(Strengths, StrongerWinsInEitherOrder) {
    const Contest& contest = GetParam();
    for (bool reversed : {false, true}) {
        Variable x("x");
        Solver solver;
        Constraint first(x, Relation::equal, contest.firstValue, contest.firstPriority);
        Constraint second(x, Relation::equal, contest.secondValue, contest.secondPriority);
        solver.addConstraint(reversed ? second : first);
        solver.addConstraint(reversed ? first : second);
        EXPECT_DOUBLE_EQ(solver.value(x), contest.expected) << (reversed ? "reversed" : "in order");
    }
}

INSTANTIATE_TEST_SUITE_P(Layout, Strengths,
                         ::testing::Values(Contest{"WeakYieldsToRequired", Priority::weak, 10, Priority::required, 20, 20},
                                           Contest{"LowYieldsToHigh", Priority::low, 10, Priority::high, 20, 20},
                                           Contest{"CloseNeighbours", 251, 10, 250, 20, 10},
                                           Contest{"HighYieldsToBroken", Priority::high, 10, Priority::broken, 20, 20}),
                         [](const ::testing::TestParamInfo<Contest>& info) { return std::string(info.param.name); });

// Many weak wishes do not outvote one stronger preference.
TEST(Solver, StrongerPreferenceOutweighsManyWeakerOnes) {
    Solver solver;
    Variable x("x");
    std::vector<Variable> followers;
    for (int i = 0; i < 40; ++i) {
        followers.emplace_back("f" + std::to_string(i));
        solver.addConstraint(Constraint(followers.back(), Relation::equal, x + i));
        solver.addConstraint(Constraint(followers.back(), Relation::equal, i, Priority::weak));
    }
    solver.addConstraint(Constraint(x, Relation::equal, 50, Priority::low));
    EXPECT_DOUBLE_EQ(solver.value(x), 50);
    EXPECT_DOUBLE_EQ(solver.value(followers[3]), 53);
}

// A refused constraint leaves the system as it was, and is not in: it can be
// added again once what it conflicted with is gone.
TEST(Solver, ConflictingRequiredPairRefusesTheLaterOne) {
    Solver solver;
    Variable x("x");
    Constraint earlier(x, Relation::equal, 10);
    Constraint later(x, Relation::equal, 20, Priority::required, "x pinned at 20");
    EXPECT_TRUE(solver.addConstraint(earlier));
    EXPECT_FALSE(solver.addConstraint(later));
    EXPECT_DOUBLE_EQ(solver.value(x), 10);
    EXPECT_FALSE(solver.hasConstraint(later));

    solver.removeConstraint(earlier);
    EXPECT_TRUE(solver.addConstraint(later));
    EXPECT_DOUBLE_EQ(solver.value(x), 20);
}

TEST(Solver, ConflictThroughInequalitiesIsRefused) {
    Solver solver;
    Variable a("a"), b("b");
    Constraint atMostFive(a, Relation::lessOrEqual, 5);
    ASSERT_TRUE(addAll(solver, {{a, Relation::greaterOrEqual, b + 10}, {b, Relation::equal, 0}}));
    EXPECT_FALSE(solver.addConstraint(atMostFive));

    EXPECT_DOUBLE_EQ(solver.value(b), 0);
    EXPECT_DOUBLE_EQ(solver.value(a), 10);
    EXPECT_FALSE(solver.hasConstraint(atMostFive));
    // The variables it brought in are gone with it: the system still moves.
    EXPECT_TRUE(solver.addConstraint(Constraint(a, Relation::equal, 30)));
    EXPECT_DOUBLE_EQ(solver.value(a), 30);
}

TEST(Solver, RemovingAConstraintRestoresTheFreedom) {
    Solver solver;
    Variable x("x"), y("y");
    Constraint pinned(x, Relation::equal, 50);
    solver.addConstraint(Constraint(x, Relation::equal, 10, Priority::low));
    solver.addConstraint(Constraint(y, Relation::equal, x + 1));
    solver.addConstraint(pinned);
    EXPECT_DOUBLE_EQ(solver.value(y), 51);

    solver.removeConstraint(pinned);
    EXPECT_DOUBLE_EQ(solver.value(x), 10);
    EXPECT_DOUBLE_EQ(solver.value(y), 11);
    EXPECT_FALSE(solver.hasConstraint(pinned));
    solver.removeConstraint(pinned);   // already out: nothing happens
    EXPECT_DOUBLE_EQ(solver.value(y), 11);
}

// Taking out a required equation must leave the preferences that depended on
// it weighed as before: here y == x (low) still outranks x == 0 (weak).
TEST(Solver, PreferencesKeepTheirRankAfterARemoval) {
    Solver solver;
    Variable x("x"), y("y");
    Constraint pin(x, Relation::equal, 10);
    solver.addConstraint(pin);
    solver.addConstraint(Constraint(y, Relation::equal, x, Priority::low));
    solver.addConstraint(Constraint(y, Relation::equal, 20, Priority::high));
    solver.removeConstraint(pin);
    solver.addConstraint(Constraint(x, Relation::equal, 0, Priority::weak));
    EXPECT_DOUBLE_EQ(solver.value(x), 20);
    EXPECT_DOUBLE_EQ(solver.value(y), 20);
}

TEST(Solver, NonFiniteNumbersAreRefused) {
    Solver solver;
    Variable x("x");
    Constraint width(x, Relation::equal, 10);
    ASSERT_TRUE(solver.addConstraint(width));
    EXPECT_FALSE(solver.setConstant(width, std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(
        solver.addConstraint(Constraint(x, Relation::equal, std::numeric_limits<double>::infinity(), Priority::low)));
    EXPECT_FALSE(solver.addConstraint(Constraint(std::numeric_limits<double>::quiet_NaN() * x, Relation::equal, 3,
                                                 Priority::low)));

    EXPECT_DOUBLE_EQ(solver.value(x), 10);
    EXPECT_DOUBLE_EQ(width.constant(), 10);
}

} // namespace
} // namespace vantrel::uikit::layout
