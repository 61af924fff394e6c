// Constraints on views, the way the main screen uses them: a screen of about
// fifty constrained views (header, slide-out menu, page area with a tab strip
// and rows, background and caption). Measured: one constant edit as the menu
// animation makes it (the panel's width, 0 ↔ 300, moving three views) and as
// a rotation makes it (the page area's side margin, 10 ↔ 45, moving some
// thirty), alone (the engine re-solving) and followed by the layout pass
// that writes the frames; and building the whole screen up to its first
// layout.
#include "platform/uikit/UIView.h"
#include "platform/uikit/autolayout/NSLayoutConstraint.h"
#include "platform/uikit/controls/UILabel.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace {

using vantrel::uikit::CGRect;
using vantrel::uikit::NSLayoutConstraint;
using vantrel::uikit::UILabel;
using vantrel::uikit::UIView;

using Constraints = std::vector<std::shared_ptr<NSLayoutConstraint>>;

// Makes a view, turns off its autoresizing-mask constraints so only the constraints given here
// place it, and adds it to the superview. The shared pointer comes back so the caller can anchor
// to it.
template <typename View = UIView>
std::shared_ptr<View> add(UIView& superview) {
    auto view = std::make_shared<View>();
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    superview.addSubview(view);
    return view;
}

// Four equal-edge constraints with no offsets, so the view fills the other exactly. They are only
// collected here, and are activated later with the rest.
void pin(Constraints& constraints, UIView& view, UIView& to) {
    constraints.insert(constraints.end(), {view.topAnchor().constraintEqualToAnchor(to.topAnchor()),
                                           view.leadingAnchor().constraintEqualToAnchor(to.leadingAnchor()),
                                           view.trailingAnchor().constraintEqualToAnchor(to.trailingAnchor()),
                                           view.bottomAnchor().constraintEqualToAnchor(to.bottomAnchor())});
}

// A column of rows in a view: each under the one before, inset at the sides.
void rows(Constraints& constraints, UIView& in, int count, double height) {
    // Null for the first row, which is tied to the container's top instead of to a row above. With
    // 20 rows of height 20, row k starts at 8 + k·28, so the last row's top is at 8 + 19·28 = 540.
    UIView* above = nullptr;
    for (int row = 0; row < count; ++row) {
        auto view = add(in);
        constraints.insert(
            constraints.end(),
            {above ? view->topAnchor().constraintEqualToAnchor(above->bottomAnchor(), 8)
                   : view->topAnchor().constraintEqualToAnchor(in.topAnchor(), 8),
             view->leadingAnchor().constraintEqualToAnchor(in.leadingAnchor(), 10),
             view->trailingAnchor().constraintEqualToAnchor(in.trailingAnchor(), -10),
             view->heightAnchor().constraintEqualToConstant(height)});
        // Only a raw pointer is kept; the superview's subviews keep the row alive after the loop's
        // shared pointer goes.
        above = view.get();
    }
}

// Builds the screen once in its constructor: every constraint is collected into one list,
// activated in a single call, then laid out. Benchmarks that edit a constraint start from an
// already solved layout.
struct Screen {
    Screen() {
        // The only view with a fixed frame, 375 by 667. Everything under it gets its frame from
        // constraints.
        root = std::make_shared<UIView>(CGRect{0, 0, 375, 667});
        auto content = add(*root);
        Constraints constraints;
        pin(constraints, *content, *root);

        auto background = add(*content);
        auto overlay = add(*content);
        pin(constraints, *background, *content);
        pin(constraints, *overlay, *content);
        auto caption = add<UILabel>(*content);
        caption->setText("Choose a page in the menu");
        constraints.insert(constraints.end(),
                           {caption->centerXAnchor().constraintEqualToAnchor(content->centerXAnchor()),
                            caption->centerYAnchor().constraintEqualToAnchor(content->centerYAnchor())});

        auto pageArea = add(*content);
        // Kept in a field before it goes into the list, so the same activated object can have its
        // constant edited later.
        pageAreaLeading = pageArea->leadingAnchor().constraintEqualToAnchor(content->leadingAnchor(), 10);
        constraints.insert(constraints.end(),
                           {pageArea->topAnchor().constraintEqualToAnchor(content->topAnchor(), 50),
                            pageArea->bottomAnchor().constraintEqualToAnchor(content->bottomAnchor()), pageAreaLeading,
                            pageArea->trailingAnchor().constraintEqualToAnchor(content->trailingAnchor(), -10)});
        // Two nested hosts, each pinned to the one above, which adds views and constraints without
        // moving anything.
        auto tabsHost = add(*pageArea);
        auto tabsRoot = add(*tabsHost);
        pin(constraints, *tabsHost, *pageArea);
        pin(constraints, *tabsRoot, *tabsHost);
        auto strip = add(*tabsRoot);
        auto pageHost = add(*tabsRoot);
        constraints.insert(constraints.end(),
                           {strip->topAnchor().constraintEqualToAnchor(tabsRoot->topAnchor()),
                            strip->leadingAnchor().constraintEqualToAnchor(tabsRoot->leadingAnchor()),
                            strip->trailingAnchor().constraintEqualToAnchor(tabsRoot->trailingAnchor()),
                            strip->heightAnchor().constraintEqualToConstant(50),
                            pageHost->topAnchor().constraintEqualToAnchor(strip->bottomAnchor()),
                            pageHost->leadingAnchor().constraintEqualToAnchor(tabsRoot->leadingAnchor()),
                            pageHost->trailingAnchor().constraintEqualToAnchor(tabsRoot->trailingAnchor()),
                            pageHost->bottomAnchor().constraintEqualToAnchor(tabsRoot->bottomAnchor())});
        auto page = add(*pageHost);
        pin(constraints, *page, *pageHost);
        // The page's 20 rows of height 20, inset 10 at the sides, all moving with the page area
        // when its margin changes.
        rows(constraints, *page, 20, 20);

        auto header = add(*content);
        constraints.insert(constraints.end(),
                           {header->topAnchor().constraintEqualToAnchor(content->topAnchor()),
                            header->leadingAnchor().constraintEqualToAnchor(content->leadingAnchor()),
                            header->trailingAnchor().constraintEqualToAnchor(content->trailingAnchor()),
                            header->heightAnchor().constraintEqualToConstant(50)});
        // The menu button's leading edge is tied to the page area's leading edge rather than to
        // the header. A margin edit therefore also moves the button in the header.
        auto menuButton = add(*header);
        auto title = add<UILabel>(*header);
        title->setText("Dashboards");
        auto logo = add(*header);
        auto fullScreen = add(*header);
        constraints.insert(
            constraints.end(),
            {menuButton->centerYAnchor().constraintEqualToAnchor(header->centerYAnchor()),
             menuButton->leadingAnchor().constraintEqualToAnchor(pageArea->leadingAnchor()),
             menuButton->heightAnchor().constraintEqualToConstant(30),
             menuButton->widthAnchor().constraintEqualToConstant(30),
             title->centerYAnchor().constraintEqualToAnchor(header->centerYAnchor()),
             title->centerXAnchor().constraintEqualToAnchor(header->centerXAnchor(), 11),
             logo->widthAnchor().constraintEqualToConstant(20),
             logo->heightAnchor().constraintEqualToAnchor(logo->widthAnchor()),
             logo->centerYAnchor().constraintEqualToAnchor(header->centerYAnchor()),
             logo->trailingAnchor().constraintEqualToAnchor(title->leadingAnchor(), -2),
             fullScreen->centerYAnchor().constraintEqualToAnchor(header->centerYAnchor()),
             fullScreen->trailingAnchor().constraintEqualToAnchor(header->trailingAnchor(), -10),
             fullScreen->heightAnchor().constraintEqualToConstant(25),
             fullScreen->widthAnchor().constraintEqualToConstant(25)});

        auto menuContainer = add(*content);
        auto panel = add(*menuContainer);
        auto list = add(*panel);
        auto separator = add(*panel);
        // Starts at width 0, the closed menu; Edit switches it between 0 and 300. The list's
        // trailing edge meets the separator, so the list's width follows the panel's width less
        // the 0.3 of the separator.
        menuWidth = panel->widthAnchor().constraintEqualToConstant(0);
        constraints.insert(constraints.end(),
                           {menuContainer->topAnchor().constraintEqualToAnchor(content->topAnchor(), 50),
                            menuContainer->leadingAnchor().constraintEqualToAnchor(content->leadingAnchor()),
                            menuContainer->bottomAnchor().constraintEqualToAnchor(content->bottomAnchor()),
                            menuContainer->widthAnchor().constraintEqualToConstant(250),
                            panel->topAnchor().constraintEqualToAnchor(menuContainer->topAnchor()),
                            panel->leadingAnchor().constraintEqualToAnchor(menuContainer->leadingAnchor()),
                            panel->bottomAnchor().constraintEqualToAnchor(menuContainer->bottomAnchor(), 1),
                            menuWidth,
                            list->topAnchor().constraintEqualToAnchor(panel->topAnchor()),
                            list->leadingAnchor().constraintEqualToAnchor(panel->leadingAnchor()),
                            list->bottomAnchor().constraintEqualToAnchor(panel->bottomAnchor()),
                            separator->topAnchor().constraintEqualToAnchor(panel->topAnchor()),
                            separator->leadingAnchor().constraintEqualToAnchor(list->trailingAnchor()),
                            separator->trailingAnchor().constraintEqualToAnchor(panel->trailingAnchor()),
                            separator->bottomAnchor().constraintEqualToAnchor(panel->bottomAnchor()),
                            separator->widthAnchor().constraintEqualToConstant(0.3)});
        // Eight menu rows of height 44; the last starts at 8 + 7·52 = 372 inside the list.
        rows(constraints, *list, 8, 44);

        // Everything is activated at once, after all views are in place, because a constraint
        // needs both its views in a common hierarchy.
        NSLayoutConstraint::activateConstraints(constraints);
        // Solves and writes every frame, so each Screen is fully laid out before any measurement.
        root->layoutIfNeeded();
    }

    std::shared_ptr<UIView> root;
    std::shared_ptr<NSLayoutConstraint> menuWidth;
    std::shared_ptr<NSLayoutConstraint> pageAreaLeading;
};

// Which edit: 0 the menu panel's width, 1 the page area's margin.
struct Edit {
    // Any value other than 0 selects the page area's margin, with 10 and 45; 0 selects the panel
    // width, with 0 and 300.
    explicit Edit(Screen& screen, std::int64_t which)
        : constraint(which == 0 ? screen.menuWidth : screen.pageAreaLeading),
          values(which == 0 ? std::pair{0.0, 300.0} : std::pair{10.0, 45.0}) {}

    // flipped starts false, so the first call sets the second value (300 or 45) and later calls
    // alternate. Each call is a real change from the previous constant, never a no-op.
    void next() {
        flipped = !flipped;
        constraint->setConstant(flipped ? values.second : values.first);
    }

    std::shared_ptr<NSLayoutConstraint> constraint;
    std::pair<double, double> values;
    bool flipped = false;
};

// Measures only the constant change and the engine's re-solve, because no layout pass runs inside
// the loop.
void constantEdit(benchmark::State& state) {
    Screen screen;
    Edit edit(screen, state.range(0));
    // Screen construction and the Edit set-up happen before the loop, so they are not timed.
    for (auto _ : state) {
        edit.next();
    }
    // Frames follow once, outside the measurement.
    screen.root->layoutIfNeeded();
}
BENCHMARK(constantEdit)->Name("ConstantEdit")->ArgName("pageArea")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Each iteration changes the constant and then writes the moved frames, so both costs are timed
// together.
void constantEditAndLayoutPass(benchmark::State& state) {
    Screen screen;
    Edit edit(screen, state.range(0));
    for (auto _ : state) {
        edit.next();
        // Runs on every iteration, so each iteration lays out exactly one edit's changes.
        screen.root->layoutIfNeeded();
    }
}
BENCHMARK(constantEditAndLayoutPass)
    ->Name("ConstantEditAndLayoutPass")
    ->ArgName("pageArea")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

// Each iteration builds a Screen from nothing, activates and solves its constraints and lays it
// out. Because the Screen goes out of scope inside the loop body, its teardown is timed as well.
void firstLayout(benchmark::State& state) {
    for (auto _ : state) {
        Screen screen;
        // Uses a result of the built screen so the construction cannot be optimised away.
        benchmark::DoNotOptimize(screen.root->subviews().size());
    }
}
BENCHMARK(firstLayout)->Name("ScreenBuiltAndFirstLayout")->Unit(benchmark::kMicrosecond);

} // namespace
