#include "WindowFixture.h"
#include "platform/foundation/FoundationEnvironment.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Error.h"
#include "platform/uikit/DeviceProfile.h"
#include "platform/uikit/autolayout/LayoutEngine.h"
#include "platform/uikit/autolayout/NSLayoutConstraint.h"
#include "platform/uikit/autolayout/UILayoutGuide.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/lists/UIScrollView.h"
#include "platform/uikit/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace vantrel::uikit;
using namespace std::chrono_literals;
using vantrel::foundation::Clock;
using vantrel::foundation::FoundationEnvironment;
using vantrel::foundation::Error;

namespace {

using Constraints = std::vector<std::shared_ptr<NSLayoutConstraint>>;

template <typename View = UIView>
std::shared_ptr<View> constrainedView(UIView& superview) {
    auto view = std::make_shared<View>();
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    superview.addSubview(view);
    return view;
}

// A view pinned to the edges of another, with the given offsets.
Constraints pinEdges(UIView& view, UIView& to, CGFloat inset = 0) {
    return {view.topAnchor().constraintEqualToAnchor(to.topAnchor(), inset),
            view.leadingAnchor().constraintEqualToAnchor(to.leadingAnchor(), inset),
            view.trailingAnchor().constraintEqualToAnchor(to.trailingAnchor(), -inset),
            view.bottomAnchor().constraintEqualToAnchor(to.bottomAnchor(), -inset)};
}

// A plain root view of a size, at the top of its own tree.
std::shared_ptr<UIView> rootOfSize(CGFloat width, CGFloat height) {
    return std::make_shared<UIView>(CGRect{0, 0, width, height});
}

// A content view placed as the tab area places its own: its top on the
// margins guide, its bottom on both the root view's edge and the guide.
std::shared_ptr<UIView> contentTiedToEdgeAndGuide(UIView& root) {
    auto content = constrainedView(root);
    NSLayoutConstraint::activateConstraints({
        content->topAnchor().constraintEqualToAnchor(root.layoutMarginsGuide().topAnchor()),
        content->leadingAnchor().constraintEqualToAnchor(root.leadingAnchor()),
        content->trailingAnchor().constraintEqualToAnchor(root.trailingAnchor()),
        content->bottomAnchor().constraintEqualToAnchor(root.bottomAnchor()),
        content->bottomAnchor().constraintEqualToAnchor(root.layoutMarginsGuide().bottomAnchor()),
    });
    return content;
}

// A screen that places one content view in its root view as screens do:
// only the top edge follows the root view's layout-margins guide.
class MarginsScreen : public UIViewController {
public:
    void viewDidLoad() override {
        UIView& root = *view();
        content = constrainedView(root);
        NSLayoutConstraint::activateConstraints({
            content->topAnchor().constraintEqualToAnchor(root.layoutMarginsGuide().topAnchor(), 10),
            content->leadingAnchor().constraintEqualToAnchor(root.leadingAnchor(), 20),
            content->trailingAnchor().constraintEqualToAnchor(root.trailingAnchor(), -40),
            content->bottomAnchor().constraintEqualToAnchor(root.bottomAnchor(), -30),
        });
    }

    std::shared_ptr<UIView> content;
};

struct DeviceCase {
    DeviceProfile device;
    CGRect content;
};

void PrintTo(const DeviceCase& row, std::ostream* out) {
    *out << row.device.name;
}

// Time stands still for what animations show until the guard goes.
struct FixedClock {
    explicit FixedClock(Clock::TimePoint now) { FoundationEnvironment::replace({now}); }
    ~FixedClock() { FoundationEnvironment::replace({}); }
};

class ConstraintMarginsTest : public ::testing::TestWithParam<DeviceCase> {
protected:
    TestEnvironment environment;
};

} // namespace

// The safe area is how far the root view reaches into the status bar (20
// points, 44 beside a notch) and the notched screen's bottom strip (34); the
// root view's own margins are zero at the top and bottom.
TEST_P(ConstraintMarginsTest, ScreenContentFollowsTheGuideAtTheTopAndTheEdgesElsewhere) {
    environment.setDevice(GetParam().device);
    auto window = std::make_shared<UIWindow>();
    auto screen = std::make_shared<MarginsScreen>();
    window->setRootViewController(screen);
    window->makeKeyAndVisible();
    window->layoutIfNeeded();

    EXPECT_EQ(screen->content->frame(), GetParam().content);
}

INSTANTIATE_TEST_SUITE_P(Devices, ConstraintMarginsTest,
                         ::testing::Values(DeviceCase{DeviceProfile::phone(), {20, 30, 315, 607}},
                                           DeviceCase{DeviceProfile::notchedPhone(), {20, 54, 315, 728}},
                                           DeviceCase{DeviceProfile::tablet(), {20, 30, 708, 964}}),
                         [](const auto& info) { return info.param.device.name; });

class ConstraintTest : public WindowFixture {};

TEST_F(ConstraintTest, ConflictingRequiredConstraintIsBrokenWithOneLineAndTheEarlierHolds) {
    auto root = rootOfSize(100, 100);
    auto view = constrainedView(*root);
    auto leading = view->leadingAnchor().constraintEqualToAnchor(root->leadingAnchor(), 10);
    auto trailing = view->trailingAnchor().constraintEqualToAnchor(root->trailingAnchor(), -40);
    auto width = view->widthAnchor().constraintEqualToConstant(50);
    auto tooWide = view->widthAnchor().constraintEqualToConstant(70);
    NSLayoutConstraint::activateConstraints(
        {leading, trailing, width, tooWide, view->topAnchor().constraintEqualToAnchor(root->topAnchor()),
         view->heightAnchor().constraintEqualToConstant(20)});
    root->layoutIfNeeded();

    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_NE(diagnostics[0].find(tooWide->description()), std::string::npos) << diagnostics[0];
    EXPECT_EQ(view->frame(), (CGRect{10, 0, 50, 20}));

    // A constant that no longer fits is broken the same way, and named with
    // the constant it was given.
    diagnostics.clear();
    width->setConstant(60);
    root->layoutIfNeeded();
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_NE(diagnostics[0].find(LayoutEngine::describe(*view) + ".width == 60"), std::string::npos)
        << diagnostics[0];
    EXPECT_EQ(view->frame().width(), 50);
}

TEST_F(ConstraintTest, BottomTiedToBothEdgeAndGuideKeepsTheEdge) {
    environment.setDevice(DeviceProfile::notchedPhone());
    auto window = std::make_shared<UIWindow>();
    auto screen = std::make_shared<UIViewController>();
    UIView& root = *screen->view();
    auto content = constrainedView(root);
    Constraints constraints = pinEdges(*content, root);
    constraints.push_back(content->bottomAnchor().constraintEqualToAnchor(root.layoutMarginsGuide().bottomAnchor()));
    NSLayoutConstraint::activateConstraints(constraints);
    // Only once the root view reaches the strip at the bottom do the two disagree.
    window->setRootViewController(screen);
    window->layoutIfNeeded();

    EXPECT_EQ(content->frame(), (CGRect{0, 0, 375, 812}));
    EXPECT_EQ(diagnostics.size(), 1u);
}

// A content view whose bottom is pinned both to its screen's bottom edge and
// to the margins guide, which on the notched phone stops at the home
// indicator's strip. However the two come to disagree (activated before the
// screen is shown, or after), the newer app constraint gives way, the guide
// stays where the safe area puts it, and the broken one holds again once the
// conflict is gone.
TEST_F(ConstraintTest, AConflictBreaksTheSameAppConstraintInEitherOrderAndHealsWhenItEnds) {
    environment.setDevice(DeviceProfile::notchedPhone());
    for (bool shownFirst : {false, true}) {
        SCOPED_TRACE(shownFirst ? "shown, then constrained" : "constrained, then shown");
        diagnostics.clear();
        auto window = std::make_shared<UIWindow>();
        auto screen = std::make_shared<UIViewController>();
        UIView& root = *screen->view();
        auto content = constrainedView(root);
        // Tied to the guide alone: shows where the guide is.
        auto marker = constrainedView(root);
        Constraints constraints{marker->topAnchor().constraintEqualToAnchor(root.topAnchor()),
                                marker->leadingAnchor().constraintEqualToAnchor(root.leadingAnchor()),
                                marker->widthAnchor().constraintEqualToConstant(10),
                                marker->bottomAnchor().constraintEqualToAnchor(root.layoutMarginsGuide().bottomAnchor())};
        Constraints pinning = pinEdges(*content, root);
        auto onGuide = content->bottomAnchor().constraintEqualToAnchor(root.layoutMarginsGuide().bottomAnchor());
        constraints.insert(constraints.end(), pinning.begin(), pinning.end());
        constraints.push_back(onGuide);
        if (shownFirst) {
            window->setRootViewController(screen);
            window->layoutIfNeeded();
            NSLayoutConstraint::activateConstraints(constraints);
        } else {
            NSLayoutConstraint::activateConstraints(constraints);
            window->setRootViewController(screen);
        }
        window->layoutIfNeeded();

        EXPECT_EQ(content->frame(), (CGRect{0, 0, 375, 812}));
        EXPECT_EQ(marker->frame(), (CGRect{0, 0, 10, 778}));
        ASSERT_EQ(diagnostics.size(), 1u);
        EXPECT_NE(diagnostics[0].find(onGuide->description()), std::string::npos) << diagnostics[0];

        pinning[3]->setActive(false);
        window->layoutIfNeeded();
        EXPECT_EQ(content->frame(), (CGRect{0, 0, 375, 778})) << "the broken constraint holds again";
        pinning[3]->setActive(true);
        window->layoutIfNeeded();
        EXPECT_EQ(content->frame(), (CGRect{0, 0, 375, 812}));
        EXPECT_EQ(marker->frame(), (CGRect{0, 0, 10, 778}));
    }
}

// A screen inside another whose content's bottom is tied both to its root
// view's bottom edge and to the margins guide's bottom, which agree while the
// screen stays clear of the bottom strip. When the screen moves into or out
// of the status bar only the guide's top moves: the two bottoms never
// disagree on the way, so nothing is broken.
TEST_F(ConstraintTest, AGuideWhoseTopInsetChangesKeepsItsBottomWhereItWas) {
    struct Move {
        const char* name;
        DeviceProfile device;
        CGRect from;
        CGRect to;
        CGFloat contentTop;
    };
    for (const Move& move : {
             Move{"tablet, down out of the status bar", DeviceProfile::tablet(), {0, 0, 768, 900}, {0, 44, 768, 900}, 44},
             Move{"tablet, up under the status bar", DeviceProfile::tablet(), {0, 44, 768, 900}, {0, 0, 768, 900}, 20},
             Move{"notched phone, down past the notch", DeviceProfile::notchedPhone(), {0, 0, 375, 700},
                  {0, 100, 375, 600}, 100},
         }) {
        SCOPED_TRACE(move.name);
        environment.setDevice(move.device);
        diagnostics.clear();
        auto window = std::make_shared<UIWindow>();
        auto host = std::make_shared<UIViewController>();
        window->setRootViewController(host);
        window->makeKeyAndVisible();
        auto screen = std::make_shared<UIViewController>();
        host->addChildViewController(screen);
        UIView& root = *screen->view();
        root.setFrame(move.from);
        host->view()->addSubview(screen->view());
        auto content = contentTiedToEdgeAndGuide(root);
        window->layoutIfNeeded();

        root.setFrame(move.to);
        window->layoutIfNeeded();

        CGRect inWindow = content->convertRectToView(content->bounds(), nullptr);
        EXPECT_EQ(inWindow.minY(), move.contentTop);
        EXPECT_EQ(inWindow.maxY(), move.to.maxY());
        EXPECT_TRUE(diagnostics.empty()) << diagnostics.front();
    }
}

// The same screen as the window's root, turned: the guide moves only once the
// window has placed its root view, not from the frame the view had before.
TEST_F(ConstraintTest, ATurnedWindowMovesTheGuideWithItsRootView) {
    environment.setDevice(DeviceProfile::tablet());
    auto window = std::make_shared<UIWindow>();
    auto screen = std::make_shared<UIViewController>();
    UIView& root = *screen->view();
    auto content = contentTiedToEdgeAndGuide(root);
    window->setRootViewController(screen);
    window->makeKeyAndVisible();
    window->layoutIfNeeded();

    for (CGSize size : {CGSize{1024, 768}, CGSize{768, 1024}}) {
        window->screenSizeChanged(size);
        EXPECT_EQ(content->frame(), (CGRect{0, 20, size.width, size.height - 20}));
    }
    EXPECT_TRUE(diagnostics.empty()) << diagnostics.front();
}

// A constant that conflicts breaks the newest constraint, which may be
// another than the one edited, and the one broken holds again once the
// constant is back.
TEST_F(ConstraintTest, AConstantThatConflictsHealsWhenItIsBack) {
    auto root = rootOfSize(100, 100);
    auto view = constrainedView(*root);
    auto width = view->widthAnchor().constraintEqualToConstant(50);
    auto leading = view->leadingAnchor().constraintEqualToAnchor(root->leadingAnchor(), 10);
    auto trailing = view->trailingAnchor().constraintEqualToAnchor(root->trailingAnchor(), -40);
    NSLayoutConstraint::activateConstraints({width, leading, trailing,
                                             view->topAnchor().constraintEqualToAnchor(root->topAnchor()),
                                             view->heightAnchor().constraintEqualToConstant(20)});
    root->layoutIfNeeded();
    ASSERT_TRUE(diagnostics.empty());

    width->setConstant(60);
    root->layoutIfNeeded();
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_NE(diagnostics[0].find(trailing->description()), std::string::npos) << diagnostics[0];
    EXPECT_EQ(view->frame(), (CGRect{10, 0, 60, 20}));

    width->setConstant(50);
    root->layoutIfNeeded();
    EXPECT_EQ(view->frame(), (CGRect{10, 0, 50, 20}));
    width->setConstant(55);
    root->layoutIfNeeded();
    EXPECT_EQ(view->frame(), (CGRect{10, 0, 55, 20})) << "the trailing edge was broken again, not the width";
    EXPECT_EQ(diagnostics.size(), 2u);
}

TEST_F(ConstraintTest, ConstantEditedAfterActivationMovesViewsAtTheNextLayoutPass) {
    UIView& root = *this->root->view();
    auto panel = constrainedView(root);
    auto width = panel->widthAnchor().constraintEqualToConstant(100);
    NSLayoutConstraint::activateConstraints({panel->leadingAnchor().constraintEqualToAnchor(root.leadingAnchor(), 5),
                                             panel->topAnchor().constraintEqualToAnchor(root.topAnchor()), width,
                                             panel->heightAnchor().constraintEqualToAnchor(root.heightAnchor())});
    ASSERT_TRUE(settle([&] { return panel->frame() == CGRect(5, 0, 100, 667); }));

    width->setConstant(250);
    EXPECT_EQ(panel->frame().width(), 100) << "frames move at the layout pass, not at the edit";
    // The window's own pass comes without being asked.
    EXPECT_TRUE(settle([&] { return panel->frame() == CGRect(5, 0, 250, 667); }));

    // An inactive constraint keeps its constant for when it is active again.
    width->setActive(false);
    width->setConstant(30);
    EXPECT_FALSE(width->isActive());
    width->setActive(true);
    root.layoutIfNeeded();
    EXPECT_EQ(panel->frame().width(), 30);
}

// The side menu: a panel whose width opens and closes, holding a list and a
// 0.3-point separator at its trailing edge.
TEST_F(ConstraintTest, MenuPanelAnimatesToItsFinalFramesAtOnceAndToleratesTheClosedWidth) {
    environment.setAnimationsCompleteImmediately(false);
    UIView& root = *this->root->view();
    auto container = constrainedView(root);
    auto panel = constrainedView(*container);
    auto list = constrainedView(*panel);
    auto separator = constrainedView(*panel);
    auto panelWidth = panel->widthAnchor().constraintEqualToConstant(0);
    NSLayoutConstraint::activateConstraints({
        container->topAnchor().constraintEqualToAnchor(root.topAnchor(), 50),
        container->leadingAnchor().constraintEqualToAnchor(root.leadingAnchor()),
        container->bottomAnchor().constraintEqualToAnchor(root.bottomAnchor()),
        container->widthAnchor().constraintEqualToConstant(250),
        panel->topAnchor().constraintEqualToAnchor(container->topAnchor()),
        panel->leadingAnchor().constraintEqualToAnchor(container->leadingAnchor()),
        panel->bottomAnchor().constraintEqualToAnchor(container->bottomAnchor(), 1),
        panelWidth,
        list->topAnchor().constraintEqualToAnchor(panel->topAnchor()),
        list->leadingAnchor().constraintEqualToAnchor(panel->leadingAnchor()),
        list->bottomAnchor().constraintEqualToAnchor(panel->bottomAnchor()),
        separator->topAnchor().constraintEqualToAnchor(panel->topAnchor()),
        separator->leadingAnchor().constraintEqualToAnchor(list->trailingAnchor()),
        separator->trailingAnchor().constraintEqualToAnchor(panel->trailingAnchor()),
        separator->bottomAnchor().constraintEqualToAnchor(panel->bottomAnchor()),
        separator->widthAnchor().constraintEqualToConstant(0.3),
    });
    root.layoutIfNeeded();
    EXPECT_TRUE(diagnostics.empty());
    EXPECT_EQ(panel->frame(), (CGRect{0, 0, 0, 618}));
    EXPECT_EQ(list->frame(), (CGRect{0, 0, -0.3, 618}));
    EXPECT_EQ(separator->frame(), (CGRect{-0.3, 0, 0.3, 618}));

    const auto start = std::chrono::system_clock::now();
    FixedClock clock(start);
    bool completed = false;
    UIView::animateWithDuration(
        0.2,
        [&] {
            panelWidth->setConstant(300);
            root.layoutIfNeeded();
        },
        [&](bool) { completed = true; });
    EXPECT_EQ(panel->frame(), (CGRect{0, 0, 300, 618}));
    EXPECT_EQ(list->frame().width(), 299.7);
    EXPECT_EQ(separator->frame().minX(), 299.7);
    // What is drawn slides there over the duration.
    EXPECT_EQ(panel->presentationFrame().width(), 0);
    FoundationEnvironment::replace({start + 100ms});
    EXPECT_EQ(panel->presentationFrame().width(), 150);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(settle([&] { return completed; }));

    UIView::animateWithDuration(0.2, [&] {
        panelWidth->setConstant(0);
        root.layoutIfNeeded();
    });
    EXPECT_EQ(panel->frame().width(), 0);
    EXPECT_TRUE(diagnostics.empty());
}

TEST_F(ConstraintTest, ConstraintsAcrossBranchesPlaceEachViewInItsOwnSuperview) {
    UIView& root = *this->root->view();
    auto header = constrainedView(root);
    auto pageArea = constrainedView(root);
    auto button = constrainedView(*header);
    auto pageLeading = pageArea->leadingAnchor().constraintEqualToAnchor(root.leadingAnchor(), 10);
    auto buttonLeading = button->leadingAnchor().constraintEqualToAnchor(pageArea->leadingAnchor());
    NSLayoutConstraint::activateConstraints({
        header->topAnchor().constraintEqualToAnchor(root.topAnchor(), 20),
        header->leadingAnchor().constraintEqualToAnchor(root.leadingAnchor(), 5),
        header->trailingAnchor().constraintEqualToAnchor(root.trailingAnchor()),
        header->heightAnchor().constraintEqualToConstant(50),
        pageArea->topAnchor().constraintEqualToAnchor(header->bottomAnchor()),
        pageLeading,
        pageArea->trailingAnchor().constraintEqualToAnchor(root.trailingAnchor(), -10),
        pageArea->bottomAnchor().constraintEqualToAnchor(root.bottomAnchor()),
        buttonLeading,
        button->centerYAnchor().constraintEqualToAnchor(header->centerYAnchor()),
        button->widthAnchor().constraintEqualToConstant(30),
        button->heightAnchor().constraintEqualToAnchor(button->widthAnchor()),
    });
    root.layoutIfNeeded();
    EXPECT_EQ(button->frame(), (CGRect{5, 10, 30, 30}));

    pageLeading->setConstant(45);
    root.layoutIfNeeded();
    EXPECT_EQ(button->frame().minX(), 40);
    EXPECT_EQ(pageArea->frame(), (CGRect{45, 70, 320, 597}));

    // Taking the button out of the header ends what tied it to the page area.
    button->removeFromSuperview();
    EXPECT_FALSE(buttonLeading->isActive());
    EXPECT_TRUE(pageLeading->isActive());

    // Views of different trees cannot be tied; nothing of the list is activated.
    auto elsewhere = rootOfSize(10, 10);
    auto fine = header->heightAnchor().constraintEqualToConstant(60);
    EXPECT_THROW(NSLayoutConstraint::activateConstraints(
                     {fine, elsewhere->leadingAnchor().constraintEqualToAnchor(pageArea->leadingAnchor())}),
                 Error);
    EXPECT_FALSE(fine->isActive());
}

TEST_F(ConstraintTest, ConstraintsEndWithTheirViews) {
    auto root = rootOfSize(100, 100);
    auto container = constrainedView(*root);
    auto sibling = constrainedView(*root);
    auto child = constrainedView(*container);
    auto inside = child->widthAnchor().constraintEqualToAnchor(container->widthAnchor());
    auto outside = container->widthAnchor().constraintEqualToAnchor(root->widthAnchor());
    auto across = child->leadingAnchor().constraintEqualToAnchor(sibling->leadingAnchor());
    NSLayoutConstraint::activateConstraints({inside, outside, across});
    // The container goes with its superview's reference; its subview lives on
    // in a tree of its own, where nothing may tie it to the sibling.
    std::weak_ptr<UIView> gone = container;
    container.reset();
    root->subviews().front()->removeFromSuperview();
    ASSERT_TRUE(gone.expired());
    EXPECT_EQ(child->superview(), nullptr);
    EXPECT_FALSE(inside->isActive());
    EXPECT_FALSE(outside->isActive());
    EXPECT_FALSE(across->isActive());

    // What stays behind still lays out.
    auto other = constrainedView(*root);
    auto inner = constrainedView(*other);
    Constraints pins = pinEdges(*other, *root, 10);
    auto toSibling = inner->leadingAnchor().constraintEqualToAnchor(sibling->leadingAnchor());
    pins.push_back(toSibling);
    NSLayoutConstraint::activateConstraints(pins);
    root->layoutIfNeeded();
    EXPECT_EQ(other->frame(), (CGRect{10, 10, 80, 80}));

    // Once the top view goes, each view it held heads a tree of its own and
    // nothing ties them together.
    root.reset();
    EXPECT_EQ(other->superview(), nullptr);
    for (const auto& pin : pins) {
        EXPECT_FALSE(pin->isActive());
    }
    other->layoutIfNeeded();
}

TEST_F(ConstraintTest, LabelsTakeTheirTextSizeAndWrapAtAFixedWidth) {
    const std::string text = "Quarterly revenue by region and product line, with forecasts";
    auto root = rootOfSize(375, 667);
    auto title = constrainedView<UILabel>(*root);
    title->setText("Dashboards");
    auto wrapped = constrainedView<UILabel>(*root);
    wrapped->setNumberOfLines(0);
    wrapped->setText(text);
    NSLayoutConstraint::activateConstraints({
        title->centerXAnchor().constraintEqualToAnchor(root->centerXAnchor()),
        title->topAnchor().constraintEqualToAnchor(root->topAnchor(), 100),
        wrapped->leadingAnchor().constraintEqualToAnchor(root->leadingAnchor(), 20),
        wrapped->trailingAnchor().constraintEqualToAnchor(root->trailingAnchor(), -205),
        wrapped->centerYAnchor().constraintEqualToAnchor(root->centerYAnchor()),
    });
    root->layoutIfNeeded();

    CGSize titleSize = title->intrinsicContentSize();
    ASSERT_GT(titleSize.width, 0);
    EXPECT_EQ(title->frame(), (CGRect{(375 - titleSize.width) / 2, 100, titleSize.width, titleSize.height}));

    // As tall as a label of that width measures its lines.
    UILabel probe(CGRect{0, 0, 150, 0});
    probe.setNumberOfLines(0);
    probe.setText(text);
    CGFloat height = probe.intrinsicContentSize().height;
    UILabel oneLine;
    oneLine.setText(text);
    ASSERT_GE(height, 2 * oneLine.intrinsicContentSize().height);
    EXPECT_EQ(wrapped->frame().width(), 150);
    EXPECT_EQ(wrapped->frame().height(), height);
    EXPECT_EQ(wrapped->frame().midY(), 333.5);

    // New text asks for its new size at the next pass.
    title->setText("Dashboards and reports");
    root->layoutIfNeeded();
    EXPECT_EQ(title->frame().size, title->intrinsicContentSize());
}

TEST_F(ConstraintTest, AutoresizingViewsFollowTheirHostsResize) {
    UIView& root = *this->root->view();
    auto host = constrainedView(root);
    auto hostWidth = host->widthAnchor().constraintEqualToConstant(200);
    NSLayoutConstraint::activateConstraints({host->leadingAnchor().constraintEqualToAnchor(root.leadingAnchor(), 10),
                                             host->topAnchor().constraintEqualToAnchor(root.topAnchor(), 10),
                                             hostWidth, host->heightAnchor().constraintEqualToConstant(300)});
    root.layoutIfNeeded();

    const auto flexible = UIViewAutoresizing::FlexibleWidth | UIViewAutoresizing::FlexibleHeight |
                          UIViewAutoresizing::FlexibleLeftMargin | UIViewAutoresizing::FlexibleRightMargin |
                          UIViewAutoresizing::FlexibleTopMargin | UIViewAutoresizing::FlexibleBottomMargin;
    // One embedded page holds constrained content; the other holds nothing.
    std::shared_ptr<UIView> pages[2];
    for (auto& page : pages) {
        page = std::make_shared<UIView>();
        page->setAutoresizingMask(flexible);
        page->setFrame(host->bounds());
        host->addSubview(page);
    }
    auto content = constrainedView(*pages[0]);
    NSLayoutConstraint::activateConstraints(pinEdges(*content, *pages[0], 5));
    root.layoutIfNeeded();
    EXPECT_EQ(content->frame(), (CGRect{5, 5, 190, 290}));

    hostWidth->setConstant(340);
    root.layoutIfNeeded();
    for (const auto& page : pages) {
        EXPECT_EQ(page->frame(), (CGRect{0, 0, 340, 300}));
    }
    EXPECT_EQ(content->frame(), (CGRect{5, 5, 330, 290}));

    // A mask with a fixed width shares the change between its margins.
    auto centred = std::make_shared<UIView>(CGRect{100, 0, 140, 10});
    centred->setAutoresizingMask(UIViewAutoresizing::FlexibleLeftMargin | UIViewAutoresizing::FlexibleRightMargin);
    host->addSubview(centred);
    hostWidth->setConstant(440);
    root.layoutIfNeeded();
    EXPECT_EQ(centred->frame(), (CGRect{150, 0, 140, 10}));
}

TEST_F(ConstraintTest, ScrollViewSubviewsArePlacedAgainstItsFrameAndScrollWithTheContent) {
    UIView& root = *this->root->view();
    auto scroll = constrainedView<UIScrollView>(root);
    auto form = constrainedView(*scroll);
    auto button = constrainedView(*form);
    Constraints constraints = pinEdges(*scroll, root);
    constraints.insert(constraints.end(), {
        form->widthAnchor().constraintEqualToAnchor(scroll->widthAnchor()),
        form->heightAnchor().constraintEqualToConstant(400),
        form->centerXAnchor().constraintEqualToAnchor(scroll->centerXAnchor()),
        form->centerYAnchor().constraintEqualToAnchor(scroll->centerYAnchor()),
        // Across the scroll view, to the root view.
        button->centerXAnchor().constraintEqualToAnchor(root.centerXAnchor()),
        button->topAnchor().constraintEqualToAnchor(form->topAnchor(), 300),
        button->widthAnchor().constraintEqualToConstant(335),
        button->heightAnchor().constraintEqualToConstant(50),
    });
    NSLayoutConstraint::activateConstraints(constraints);
    scroll->setContentSize({375, 800});
    root.layoutIfNeeded();
    EXPECT_EQ(form->frame(), (CGRect{0, 133.5, 375, 400}));
    EXPECT_EQ(button->frame(), (CGRect{20, 300, 335, 50}));

    scroll->setContentOffset({0, 100});
    root.layoutIfNeeded();
    EXPECT_EQ(form->frame(), (CGRect{0, 133.5, 375, 400}));
    EXPECT_EQ(form->convertRectToView(form->bounds(), nullptr).origin.y, 33.5);
}
