/*
 * Tests a navigation controller placed at a window's root: pushing and popping screens, what its
 * bar shows and how taps on the bar act, hiding the bar, popping by an edge swipe, and how the bar
 * draws. Before each test the fixture's SetUp makes a Screen titled "first" the root controller
 * and lays the window out. Each Screen writes the notices it overrides into one journal the
 * fixture owns, so tests can compare their order as plain strings. pushed() pushes without
 * animation and waits until the new screen's view is in place and the first's view has left.
 */
#include "WindowFixture.h"

#include "platform/foundation/Error.h"
#include "platform/uikit/DeviceProfile.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIActivityIndicatorView.h"
#include "platform/uikit/controls/UIBarButtonItem.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UINavigationBar.h"
#include "platform/uikit/controls/UINavigationItem.h"
#include "platform/uikit/drawing/Renderer.h"
#include "platform/uikit/drawing/UIImage.h"
#include "platform/uikit/input/UISwipeGestureRecognizer.h"
#include "platform/uikit/testing/EventSynthesis.h"

#include <gtest/gtest.h>

using namespace vantrel::uikit;
using vantrel::foundation::RunLoop;
using namespace std::chrono_literals;

namespace {

// Notes its notices, "<title> <notice>", in a journal it shares.
class Screen : public UIViewController {
public:
    // The journal is held by reference, so it must outlive the screen; the fixture declares it
    // before the controllers, so it is destroyed after them.
    Screen(const std::string& title, std::vector<std::string>& journal) : journal_(journal) { setTitle(title); }

    void viewDidLoad() override { note("load"); }
    void viewWillAppear(bool) override { note("appear"); }
    // A null parent means the screen is leaving, so one override notes both "will move in" and
    // "will leave".
    void willMoveToParentViewController(UIViewController* parent) override {
        note(parent ? "will move in" : "will leave");
    }
    void didMoveToParentViewController(UIViewController* parent) override {
        note(parent ? "did move in" : "did leave");
    }

private:
    // The title is read when the notice is written, so a screen titled "second" notes "second
    // load".
    void note(const std::string& what) { journal_.push_back(title() + " " + what); }

    std::vector<std::string>& journal_;
};

// The middle of the view's own bounds, converted with a null target view; the tests pass the
// result to tapAt on the window.
CGPoint centerInWindow(const UIView& view) {
    return view.convertPointToView({view.bounds().midX(), view.bounds().midY()}, nullptr);
}

// A navigation controller at the window's root, its root screen "first".
class NavigationTest : public WindowFixture {
protected:
    void SetUp() override {
        // The base SetUp runs first because it makes the window this method uses.
        WindowFixture::SetUp();
        first = std::make_shared<Screen>("first", journal);
        navigation = std::make_shared<UINavigationController>(first);
        window->setRootViewController(navigation);
        // Laying out here loads the first screen's view, so every test starts with its four
        // notices already in the journal.
        window->layoutIfNeeded();
    }

    // Pushes without animation and waits for the push to end.
    std::shared_ptr<Screen> pushed(const std::string& title) {
        auto screen = std::make_shared<Screen>(title, journal);
        navigation->pushViewController(screen, false);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // returning void. The wait needs both conditions, so the returned screen is fully in
        // place.
        EXPECT_TRUE(settle([&] { return screen->view()->superview() && first->view()->superview() == nullptr; }));
        // Laid out after the swap so the bar and content frames reflect the new top screen.
        window->layoutIfNeeded();
        return screen;
    }

    // The main screen's top safe-area inset; the bar's top edge sits at this y.
    CGFloat barTop() const { return UIScreen::mainScreen().safeAreaInsets().top; }

    // Shared by every Screen of a test; tests clear it between phases and compare what follows.
    std::vector<std::string> journal;
    std::shared_ptr<Screen> first;
    std::shared_ptr<UINavigationController> navigation;
};

} // namespace

TEST_F(NavigationTest, PushAndPopEndWithTheirNoticesAfterTheAnimation) {
    EXPECT_EQ(journal, (std::vector<std::string>{"first will move in", "first did move in", "first load",
                                                 "first appear"}));
    journal.clear();
    // From here animations take their time, so the state in the middle of a push or pop can be
    // checked.
    environment.setAnimationsCompleteImmediately(false);

    auto second = std::make_shared<Screen>("second", journal);
    navigation->pushViewController(second, true);
    // The stack and the top controller change as soon as the call returns, before the animation.
    EXPECT_EQ(navigation->viewControllers(), (std::vector<std::shared_ptr<UIViewController>>{first, second}));
    EXPECT_EQ(navigation->topViewController(), second);
    EXPECT_EQ(second->navigationController(), navigation.get());
    EXPECT_EQ(second->view()->superview(), navigation->view().get());
    CGRect content = navigation->view()->bounds();
    // The content is the navigation view's bounds less the strip above it: its top at barTop() +
    // kHeight, and its height reduced by barTop() and 44.
    content = {0, barTop() + UINavigationBar::kHeight, content.width(), content.height() - barTop() - 44};
    EXPECT_EQ(second->view()->frame(), content);
    // "appear" comes at the call; "did move in" waits for the animation.
    EXPECT_EQ(journal, (std::vector<std::string>{"second will move in", "second load", "second appear"}));
    // A predicate that is never true makes this a fixed 100 ms run of the loop.
    RunLoop::runUntil([] { return false; }, 100ms);
    EXPECT_EQ(journal.size(), 3u);  // not before the animation has ended
    // During the push the first screen's view stays under the navigation view.
    EXPECT_EQ(first->view()->superview(), navigation->view().get());
    ASSERT_TRUE(settle([&] { return journal.size() == 4; }));
    EXPECT_EQ(journal.back(), "second did move in");
    EXPECT_EQ(first->view()->superview(), nullptr);

    journal.clear();
    EXPECT_EQ(navigation->popViewControllerAnimated(true), second);
    EXPECT_EQ(navigation->viewControllers(), (std::vector<std::shared_ptr<UIViewController>>{first}));
    // The leaving screen and the one it uncovers are told at once.
    EXPECT_EQ(journal, (std::vector<std::string>{"second will leave", "first appear"}));
    EXPECT_EQ(first->view()->frame(), content);
    RunLoop::runUntil([] { return false; }, 100ms);
    EXPECT_EQ(journal.size(), 2u);
    // The popped screen stays a child, with its view attached, until the animation ends.
    EXPECT_EQ(second->parentViewController(), navigation.get());
    EXPECT_EQ(second->view()->superview(), navigation->view().get());
    ASSERT_TRUE(settle([&] { return journal.size() == 3; }));
    EXPECT_EQ(journal.back(), "second did leave");
    EXPECT_EQ(second->parentViewController(), nullptr);
    EXPECT_EQ(second->view()->superview(), nullptr);

    // The root stays.
    EXPECT_EQ(navigation->popViewControllerAnimated(true), nullptr);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_THROW(navigation->pushViewController(first, false), vantrel::foundation::Error);
}

TEST_F(NavigationTest, TheBarShowsTheTopItemAndABackButtonFromTheItemBelow) {
    auto second = pushed("second");
    auto& bar = *navigation->navigationBar();
    EXPECT_EQ(bar.frame(), (CGRect{0, barTop(), window->bounds().width(), UINavigationBar::kHeight}));
    EXPECT_EQ(bar.titleLabel().text(), "second");

    // Without a back item of its own, the item below lends its title.
    auto* made = dynamic_cast<UIButton*>(bar.backButtonView());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->titleForState(UIControlState::Normal), "\u2039 first");
    // Its own back item wins: an empty title leaves the chevron.
    auto backItem = std::make_shared<UIBarButtonItem>("", UIBarButtonItemStyle::Plain);
    backItem->setTintColor(UIColor::redColor());
    first->navigationItem()->setBackBarButtonItem(backItem);
    window->layoutIfNeeded();
    made = dynamic_cast<UIButton*>(bar.backButtonView());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->titleForState(UIControlState::Normal), "\u2039");
    // The item's tint becomes the button's title colour.
    EXPECT_EQ(made->titleColorForState(UIControlState::Normal), UIColor::redColor());
    // A tap on a back button the bar made pops.
    EXPECT_TRUE(tapAt(*window, centerInWindow(*made)));
    EXPECT_EQ(navigation->topViewController(), first);
    // The pop ends when second has left its parent; the later layout refreshes the bar.
    ASSERT_TRUE(settle([&] { return second->parentViewController() == nullptr; }));
    window->layoutIfNeeded();
    // Only the root screen is left, so there is no back button.
    EXPECT_EQ(bar.backButtonView(), nullptr);
    EXPECT_EQ(bar.titleLabel().text(), "first");

    // A custom view's own button gets the tap; the bar does not pop.
    second = pushed("second");
    int backTaps = 0;
    auto backButton = std::make_shared<UIButton>();
    backButton->addTarget([&](UIControl&) { ++backTaps; }, UIControlEvents::TouchUpInside);
    // A back item wrapping a custom view: the bar hosts that exact button, sized kItemSize square.
    first->navigationItem()->setBackBarButtonItem(std::make_shared<UIBarButtonItem>(backButton));
    window->layoutIfNeeded();
    EXPECT_EQ(bar.backButtonView(), backButton.get());
    EXPECT_EQ(backButton->frame().size, (CGSize{UINavigationBar::kItemSize, UINavigationBar::kItemSize}));
    EXPECT_TRUE(tapAt(*window, centerInWindow(*backButton)));
    EXPECT_EQ(backTaps, 1);
    // The tap went to the button's own target, so the stack still has two screens.
    EXPECT_EQ(navigation->topViewController(), second);

    // The right item: set animated, shown at the trailing end, tapped, taken away.
    std::vector<UIBarButtonItem*> rightTaps;
    // The action receives the item that fired it, so rightTaps records which item was tapped.
    auto right = std::make_shared<UIBarButtonItem>("Edit", UIBarButtonItemStyle::Done,
                                                   [&](UIBarButtonItem& sender) { rightTaps.push_back(&sender); });
    second->navigationItem()->setRightBarButtonItem(right, true);
    ASSERT_NE(bar.rightButtonView(), nullptr);
    // Trailing end: its right edge is kMargin from the bar's right edge.
    EXPECT_DOUBLE_EQ(bar.rightButtonView()->frame().maxX(), bar.bounds().width() - UINavigationBar::kMargin);
    EXPECT_TRUE(tapAt(*window, centerInWindow(*bar.rightButtonView())));
    EXPECT_EQ(rightTaps, std::vector<UIBarButtonItem*>{right.get()});
    auto spinner = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::Gray);
    // The spinner itself becomes the item's view and a subview of the bar; clearing the item
    // detaches it again.
    second->navigationItem()->setRightBarButtonItem(std::make_shared<UIBarButtonItem>(spinner));
    window->layoutIfNeeded();
    EXPECT_EQ(bar.rightButtonView(), spinner.get());
    EXPECT_EQ(spinner->superview(), &bar);
    second->navigationItem()->setRightBarButtonItem(nullptr);
    window->layoutIfNeeded();
    EXPECT_EQ(bar.rightButtonView(), nullptr);
    EXPECT_EQ(spinner->superview(), nullptr);
}

TEST_F(NavigationTest, AHiddenBarGivesTheContentTheWholeView) {
    auto& bar = *navigation->navigationBar();
    EXPECT_DOUBLE_EQ(first->view()->frame().minY(), barTop() + UINavigationBar::kHeight);

    // The second argument false hides the bar without animation.
    navigation->setNavigationBarHidden(true, false);
    window->layoutIfNeeded();
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    EXPECT_TRUE(bar.isHidden());
    EXPECT_EQ(first->view()->frame(), navigation->view()->bounds());
    // A point in the strip the bar used to cover now reaches the content view.
    EXPECT_EQ(window->hitTest({100, barTop() + 10}), first->view().get());

    // It stays hidden for the screens pushed later.
    auto second = pushed("second");
    // Whether the bar is hidden is the navigation controller's own state, so it holds for screens
    // pushed later.
    EXPECT_EQ(second->view()->frame(), navigation->view()->bounds());
}

TEST_F(NavigationTest, AnEdgeSwipePopsUnlessItsRecogniserIsDisabled) {
    struct Case {
        bool enabled;
        CGFloat startX;
        bool pops;
    };
    // A swipe starting at x 5 counts as an edge swipe and pops; one starting at x 100 does not;
    // with the recogniser disabled, even an edge swipe does nothing.
    for (const Case& c : std::vector<Case>{{true, 5, true}, {true, 100, false}, {false, 5, false}}) {
        auto second = pushed("second");
        navigation->interactivePopGestureRecognizer()->setEnabled(c.enabled);
        swipeFrom(*window, {c.startX, 400}, UISwipeGestureRecognizerDirection::Right);
        EXPECT_EQ(navigation->viewControllers().size(), c.pops ? 1u : 2u) << c.enabled << " " << c.startX;
        if (!c.pops) {
            // Cases that did not pop are popped by hand, so each case starts from the root screen
            // alone.
            navigation->popViewControllerAnimated(false);
        }
        // Waiting for second to leave its parent keeps the next push from overlapping this pop.
        ASSERT_TRUE(settle([&] { return second->parentViewController() == nullptr; }));
    }
}

TEST_F(NavigationTest, TheBarDrawsItsBackgroundAndHairlineUnlessStyledAway) {
    auto& bar = *navigation->navigationBar();
    // At scale 2 the hairline is the bottom row of pixels.
    auto sample = [&bar] {
        // At scale 2, pixel (10, 20) is the bar point (5, 10), inside its background.
        Snapshot picture = Renderer::snapshotView(bar, 2);
        return std::pair{picture.pixelAt(10, 20), picture.pixelAt(10, picture.pixelHeight() - 1)};
    };
    auto [background, hairline] = sample();
    EXPECT_EQ(background, (Snapshot::Pixel{248, 248, 248, 255}));
    EXPECT_EQ(hairline.alpha, 255);
    // The hairline is opaque and darker than the background.
    EXPECT_LT(hairline.red, background.red);

    bar.setBarTintColor(UIColor::redColor());
    EXPECT_EQ(sample().first, (Snapshot::Pixel{255, 0, 0, 255}));

    // The menu's look: empty images and a clear colour draw nothing at all.
    bar.setBackgroundImage(std::make_shared<UIImage>(), UIBarMetrics::Default);
    bar.setShadowImage(std::make_shared<UIImage>());
    bar.setBackgroundColor(UIColor::clearColor());
    auto [none, noLine] = sample();
    EXPECT_EQ(none.alpha, 0);
    EXPECT_EQ(noLine.alpha, 0);
}

// A bar at the top of the window reaches under the status bar in its own
// colour; a bar lower down leaves what is above it alone.
TEST_F(NavigationTest, ABarAtTheTopColoursTheStatusBarStripBehindIt) {
    auto& bar = *navigation->navigationBar();
    bar.setBarTintColor(UIColor::redColor());
    root->view()->setBackgroundColor(UIColor::whiteColor());
    Snapshot shown = Renderer::snapshotView(*window, 2);
    // The point (100, 5) is sampled as part of the status bar strip above the bar; it takes the
    // bar's red, not the root's white.
    EXPECT_EQ(shown.pixelAtPoint({100, 5}), (Snapshot::Pixel{255, 0, 0, 255}));

    navigation->setNavigationBarHidden(true, false);
    window->layoutIfNeeded();
    // Once the bar is hidden, the strip loses the bar's colour as well; its red channel reads 0.
    EXPECT_EQ(Renderer::snapshotView(*window, 2).pixelAtPoint({100, 5}).red, 0) << "hidden with its bar";
}
