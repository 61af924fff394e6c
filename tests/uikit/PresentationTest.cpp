/*
 * Tests modal presentation from a window's root controller: a presented view covering the window,
 * refusals reported as diagnostics while another presentation or dismissal is under way,
 * presenting from a child, presenting from outside any window, and the style that blurs the
 * presenter behind a clear screen. Completions are checked with flags, and settle and idle run the
 * loop so that a completion due later, or one that must never come, has had its chance to run.
 */
#include "WindowFixture.h"

#include "platform/foundation/Error.h"
#include "platform/uikit/drawing/Renderer.h"

#include <gtest/gtest.h>

using namespace vantrel::uikit;
using vantrel::foundation::Error;
using namespace std::chrono_literals;

namespace {

// The title appears quoted in diagnostics, for example "Second".
std::shared_ptr<UIViewController> titled(const std::string& title) {
    auto controller = std::make_shared<UIViewController>();
    controller->setTitle(title);
    return controller;
}

} // namespace

using PresentationTest = WindowFixture;

TEST_F(PresentationTest, PresentedViewCoversTheWindowAndASecondPresentationIsRefused) {
    auto first = titled("First");
    bool firstShown = false;
    root->presentViewController(first, true, [&] { firstShown = true; });

    // The completion runs later, from the loop, never within the call.
    EXPECT_FALSE(firstShown);  // not inside the call
    EXPECT_EQ(root->presentedViewController(), first);
    EXPECT_EQ(first->presentingViewController(), root.get());
    // As the last subview of the window, the presented view is drawn on top and is found first by
    // hit testing.
    EXPECT_EQ(window->subviews().back(), first->view());
    EXPECT_EQ(first->view()->frame(), window->bounds());
    EXPECT_EQ(window->hitTest({100, 100}), first->view().get());

    // Refused at once, even while the first is still on its way in.
    auto second = titled("Second");
    bool secondShown = false;
    // A refused presentation leaves second unattached with its view never loaded, and adds one
    // diagnostic naming both controllers.
    root->presentViewController(second, true, [&] { secondShown = true; });
    EXPECT_EQ(root->presentedViewController(), first);
    EXPECT_EQ(second->presentingViewController(), nullptr);
    EXPECT_FALSE(second->isViewLoaded());
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_NE(diagnostics[0].find("\"Second\""), std::string::npos) << diagnostics[0];
    EXPECT_NE(diagnostics[0].find("already presenting \"First\""), std::string::npos) << diagnostics[0];

    ASSERT_TRUE(settle([&] { return firstShown; }));
    // Running pending work lets a wrongly queued completion for second fire, if one were queued.
    idle();
    EXPECT_FALSE(secondShown);
    // Presenting the controller already shown throws an Error instead of adding a diagnostic.
    EXPECT_THROW(root->presentViewController(first, false, {}), Error);
}

TEST_F(PresentationTest, DismissalCompletesAfterTheAnimationAndFreesThePresenter) {
    auto shown = titled("Shown");
    bool presented = false;
    root->presentViewController(shown, false, [&] { presented = true; });
    ASSERT_TRUE(settle([&] { return presented; }));

    environment.setAnimationsCompleteImmediately(false);
    bool dismissed = false;
    // When the completion runs, the presentation is already cleared and the view detached.
    shown->dismissViewControllerAnimated(true, [&] {
        dismissed = true;
        EXPECT_EQ(root->presentedViewController(), nullptr);
        EXPECT_EQ(shown->view()->superview(), nullptr);
    });
    EXPECT_FALSE(dismissed);
    // Until the dismissal has ended the root still presents, and refuses others.
    vantrel::foundation::RunLoop::runUntil([] { return false; }, 100ms);
    EXPECT_FALSE(dismissed);
    EXPECT_EQ(root->presentedViewController(), shown);
    // This refusal and the dismissal below each add one diagnostic, which makes two.
    root->presentViewController(titled("Early"), false, {});
    EXPECT_EQ(root->presentedViewController(), shown);
    // A second dismissal while the first runs is refused too.
    bool dismissedTwice = false;
    root->dismissViewControllerAnimated(true, [&] { dismissedTwice = true; });
    EXPECT_EQ(diagnostics.size(), 2u);

    ASSERT_TRUE(settle([&] { return dismissed; }));
    EXPECT_EQ(shown->presentingViewController(), nullptr);
    idle();
    // The refused dismissal's completion never runs.
    EXPECT_FALSE(dismissedTwice);

    auto next = titled("Next");
    root->presentViewController(next, false, {});
    // Once the dismissal has ended, a new presentation is accepted again.
    EXPECT_EQ(root->presentedViewController(), next);
}

TEST_F(PresentationTest, PresentingFromAChildCountsForTheWindowRoot) {
    auto child = titled("Child");
    // The usual containment order: add the child, attach its view, then tell it that it moved.
    root->addChildViewController(child);
    root->view()->addSubview(child->view());
    child->didMoveToParentViewController(root.get());

    auto modal = titled("Modal");
    modal->setModalPresentationStyle(UIModalPresentationStyle::BlurOverFullScreen);
    // A presentation started by a child is held by the window's root: root presents the modal and
    // is its presenter.
    child->presentViewController(modal, true, {});
    EXPECT_EQ(root->presentedViewController(), modal);
    EXPECT_EQ(modal->presentingViewController(), root.get());

    // Both are refused, from the root and from the child, giving two diagnostics.
    root->presentViewController(titled("From root"), true, {});
    child->presentViewController(titled("From child"), true, {});
    EXPECT_EQ(root->presentedViewController(), modal);
    EXPECT_EQ(diagnostics.size(), 2u);

    // Whatever the presented controller presents in turn leaves with it.
    auto onTop = titled("On top");
    modal->presentViewController(onTop, false, {});
    EXPECT_EQ(onTop->presentingViewController(), modal.get());
    bool closed = false;
    // A dismissal from the child ends root's presentation and what the modal presented in turn,
    // leaving the window with only the root's view.
    child->dismissViewControllerAnimated(true, [&] { closed = true; });
    ASSERT_TRUE(settle([&] { return closed; }));
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(modal->presentedViewController(), nullptr);
    EXPECT_EQ(window->subviews(), (std::vector<std::shared_ptr<UIView>>{root->view()}));
}

TEST_F(PresentationTest, PresentingFromOutsideAWindowShowsNothing) {
    auto loose = titled("Loose");
    bool shown = false;
    // Without a window nothing is presented, one diagnostic says so, and the completion never
    // runs.
    loose->presentViewController(titled("Lost"), false, [&] { shown = true; });
    EXPECT_EQ(loose->presentedViewController(), nullptr);
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_NE(diagnostics[0].find("not in a window"), std::string::npos) << diagnostics[0];
    idle();
    EXPECT_FALSE(shown);
}

// Presented blurred over the full screen, a screen with a clear background
// shows the screen beneath it blurred; dismissed, the blur goes with it.
TEST_F(PresentationTest, BlurOverFullScreenShowsThePresenterBlurredBehind) {
    // The black strip ends at x 187, so points 185 and 189 sample either side of its edge.
    auto half = std::make_shared<UIView>(CGRect{0, 0, 187, 667});
    half->setBackgroundColor(UIColor::blackColor());
    root->view()->setBackgroundColor(UIColor::whiteColor());
    root->view()->addSubview(half);
    auto edgeShade = [this](CGFloat x) { return Renderer::snapshotView(*window, 2).pixelAtPoint({x, 300}).red; };
    EXPECT_EQ(edgeShade(185), 0);
    EXPECT_EQ(edgeShade(189), 255);

    auto blurred = titled("Blurred");
    blurred->setModalPresentationStyle(UIModalPresentationStyle::BlurOverFullScreen);
    bool shown = false;
    root->presentViewController(blurred, true, [&] { shown = true; });
    ASSERT_TRUE(settle([&] { return shown; }));
    // The blur mixes colour across the edge: the black side lightens above 20 and the white side
    // darkens below 235.
    EXPECT_GT(edgeShade(185), 20);
    EXPECT_LT(edgeShade(189), 235);
    EXPECT_EQ(edgeShade(20), 0) << "far from the edge the colour is kept";
    EXPECT_EQ(window->subviews().back(), blurred->view());

    bool dismissed = false;
    blurred->dismissViewControllerAnimated(true, [&] { dismissed = true; });
    ASSERT_TRUE(settle([&] { return dismissed; }));
    // After the dismissal the edge is sharp again and only the root's view remains.
    EXPECT_EQ(edgeShade(185), 0);
    EXPECT_EQ(window->subviews().size(), 1u);
}

// The blurred copy is opaque to its edges: where the window showed nothing it
// shows the screen's black, not the presenter through it.
TEST_F(PresentationTest, TheBlurBehindIsOpaqueToItsEdges) {
    auto lit = std::make_shared<UIView>(CGRect{0, 0, 187, 667});
    lit->setBackgroundColor(UIColor::whiteColor());
    root->view()->addSubview(lit);
    auto blurred = titled("Blurred");
    blurred->setModalPresentationStyle(UIModalPresentationStyle::BlurOverFullScreen);
    bool shown = false;
    root->presentViewController(blurred, true, [&] { shown = true; });
    ASSERT_TRUE(settle([&] { return shown; }));

    Snapshot screen = Renderer::snapshotView(*window, 2);
    const CGSize size = window->bounds().size;
    struct Spot {
        const char* where;
        CGPoint point;
        std::uint8_t red;
    };
    // Sampling at size - 0.5 reads the last pixel inside the window; the left corners lie under
    // the white strip, while the others lie where nothing was drawn and show opaque black.
    for (const Spot& spot : {Spot{"top left corner", {0, 0}, 255}, Spot{"bottom left corner", {0, size.height - 0.5}, 255},
                             Spot{"where nothing was drawn", {300, 300}, 0},
                             Spot{"bottom right corner", {size.width - 0.5, size.height - 0.5}, 0}}) {
        SCOPED_TRACE(spot.where);
        Snapshot::Pixel pixel = screen.pixelAtPoint(spot.point);
        EXPECT_EQ(pixel.alpha, 255);
        EXPECT_EQ(pixel.red, spot.red);
    }
}
