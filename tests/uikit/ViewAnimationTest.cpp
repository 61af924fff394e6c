#include "platform/foundation/Clock.h"
#include "platform/foundation/FoundationEnvironment.h"
#include "platform/uikit/autolayout/NSLayoutConstraint.h"
#include "platform/uikit/controls/UIActivityIndicatorView.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UINavigationBar.h"
#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/drawing/Renderer.h"
#include "tests/uikit/DrawSupport.h"
#include "tests/uikit/DrawSupport.h"
#include "tests/uikit/WindowFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace vantrel::uikit;
using vantrel::foundation::Clock;
using vantrel::foundation::FoundationEnvironment;

namespace {

const UIColor kBlack = UIColor::blackColor();
const UIColor kWhite = UIColor::whiteColor();

// Counts the display requests of the window it hosts; headless otherwise.
class CountingHost : public HeadlessWindowHost {
public:
    explicit CountingHost(UIWindow& window) : HeadlessWindowHost(window), window_(window) { window.setHost(this); }
    ~CountingHost() override { window_.setHost(nullptr); }

    void setNeedsDisplay(std::optional<CGRect>) override { ++requests; }

    int requests = 0;

private:
    UIWindow& window_;
};

} // namespace

// Animations that take their time, on a clock the test moves by hand.
class ViewAnimationTest : public TimedWindowFixture {
protected:
    Snapshot::Pixel pixelOfWindow(CGPoint point) { return Renderer::snapshotView(*window, 1).pixelAtPoint(point); }
};

TEST_F(ViewAnimationTest, BackgroundColourIsDrawnInBetweenWhileItRunsAndFinalOnceItEnds) {
    auto box = coloured({20, 40, 100, 100}, kBlack);
    root->view()->addSubview(box);
    bool finished = false;
    UIView::animateWithDuration(0.3, [&] { box->setBackgroundColor(kWhite); }, [&](bool) { finished = true; });
    EXPECT_EQ(box->backgroundColor(), kWhite);  // the model is final at once

    EXPECT_TRUE(pixelIs(pixelOfWindow({70, 90}), kBlack));
    at(0.15);  // halfway, where easing in and out is halfway too
    EXPECT_TRUE(pixelIs(pixelOfWindow({70, 90}), 128, 128, 128));
    at(0.3);
    EXPECT_TRUE(pixelIs(pixelOfWindow({70, 90}), kWhite));

    // Once the completion is due the model shows, whatever the clock says.
    at(0.15);
    ASSERT_TRUE(settle([&] { return finished; }));
    EXPECT_TRUE(pixelIs(pixelOfWindow({70, 90}), kWhite));
    EXPECT_EQ(box->presentationBackgroundColor(), kWhite);
}

// The menu's way: a constraint's constant edited, then a layout pass, inside
// the block; the frames the pass sets move, as does an alpha set beside them.
TEST_F(ViewAnimationTest, FramesSetByALayoutPassInsideTheBlockMoveToo) {
    auto menu = coloured({}, kBlack);
    menu->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->view()->addSubview(menu);
    auto width = menu->widthAnchor().constraintEqualToConstant(100);
    NSLayoutConstraint::activateConstraints({
        menu->leadingAnchor().constraintEqualToAnchor(root->view()->leadingAnchor()),
        menu->topAnchor().constraintEqualToAnchor(root->view()->topAnchor(), 20),
        menu->heightAnchor().constraintEqualToConstant(50),
        width,
    });
    root->view()->layoutIfNeeded();
    ASSERT_EQ(menu->frame(), CGRect(0, 20, 100, 50));

    UIView::animateWithDuration(0.3, [&] {
        width->setConstant(300);
        root->view()->layoutIfNeeded();
        menu->setAlpha(0);
    });
    EXPECT_EQ(menu->frame(), CGRect(0, 20, 300, 50));
    EXPECT_EQ(menu->alpha(), 0);

    at(0.15);
    EXPECT_EQ(menu->presentationFrame(), CGRect(0, 20, 200, 50));
    EXPECT_DOUBLE_EQ(menu->presentationAlpha(), 0.5);
    // Drawn there: half-faded black over nothing between 100 and 200, nothing beyond.
    Snapshot snapshot = Renderer::snapshotView(*window, 1);
    EXPECT_TRUE(pixelIs(snapshot.pixelAtPoint({150, 45}), 0, 0, 0, 128));
    EXPECT_TRUE(pixelIs(snapshot.pixelAtPoint({250, 45}), 0, 0, 0, 0));
    at(0.3);
    EXPECT_EQ(menu->presentationFrame(), menu->frame());
}

TEST_F(ViewAnimationTest, PresentationFollowsTheLatestChange) {
    auto view = coloured({0, 0, 100, 100}, kBlack);
    root->view()->addSubview(view);

    // A second animation of a value starts from where the first one shows it.
    UIView::animateWithDuration(0.3, [&] { view->setAlpha(0); });
    at(0.15);
    UIView::animateWithDuration(0.3, [&] { view->setAlpha(1); });
    EXPECT_DOUBLE_EQ(view->presentationAlpha(), 0.5);
    at(0.3);
    EXPECT_DOUBLE_EQ(view->presentationAlpha(), 0.75);
    at(0.45);
    EXPECT_DOUBLE_EQ(view->presentationAlpha(), 1);

    // A value set outside any animation shows at once, even mid-animation.
    UIView::animateWithDuration(0.3, [&] { view->setFrame({0, 0, 300, 100}); });
    at(0.6);
    EXPECT_EQ(view->presentationFrame().width(), 200);
    view->setFrame({0, 0, 50, 100});
    EXPECT_EQ(view->presentationFrame(), view->frame());

    // So does everything while animations complete at once for testing.
    environment.setAnimationsCompleteImmediately(true);
    UIView::animateWithDuration(0.3, [&] {
        view->setFrame({10, 10, 80, 80});
        view->setBackgroundColor(kWhite);
    });
    EXPECT_EQ(view->presentationFrame(), view->frame());
    EXPECT_EQ(view->presentationBackgroundColor(), kWhite);
}

// Each change of what a window shows asks its host for one draw,
// however many changes come before the draw; drawing the window settles it.
TEST_F(ViewAnimationTest, ChangesInAWindowAskForOneDrawUntilItIsDrawn) {
    auto view = coloured({0, 0, 50, 50}, kBlack);
    auto child = coloured({0, 0, 10, 10}, kWhite);
    view->addSubview(child);
    auto label = std::make_shared<UILabel>(CGRect{0, 20, 50, 20});
    auto field = std::make_shared<UITextField>(CGRect{0, 40, 50, 20});
    auto button = std::make_shared<UIButton>(CGRect{0, 0, 20, 10});
    auto bar = std::make_shared<UINavigationBar>();
    view->addSubview(label);
    view->addSubview(field);
    view->addSubview(button);
    view->addSubview(bar);
    root->view()->addSubview(view);
    CountingHost host(*window);
    int& requests = host.requests;
    EXPECT_TRUE(window->needsDisplay());  // never drawn

    struct Change {
        std::string name;
        std::function<void()> apply;
    };
    std::vector<Change> changes{
        {"frame", [&] { view->setFrame({5, 5, 50, 50}); }},
        {"scroll", [&] { view->setBounds({3, 3, 50, 50}); }},
        {"hidden", [&] { child->setHidden(true); }},
        {"alpha", [&] { child->setAlpha(0.5); }},
        {"background", [&] { child->setBackgroundColor(kBlack); }},
        {"tint", [&] { view->setTintColor(kWhite); }},
        {"new subview", [&] { child->addSubview(std::make_shared<UIView>()); }},
        {"removed", [&] { child->removeFromSuperview(); }},
        {"layout", [&] { view->setNeedsLayout(); }},
        {"content", [&] { view->setNeedsDisplay(); }},
        {"text colour", [&] { label->setTextColor(kWhite); }},
        {"field text", [&] { field->setText("typed"); }},
        {"content mode", [&] { view->setContentMode(UIViewContentMode::Center); }},
        {"clipping", [&] { view->setClipsToBounds(true); }},
        {"corner radius", [&] { view->layer().setCornerRadius(4); }},
        {"border width", [&] { view->layer().setBorderWidth(1); }},
        {"border colour", [&] { view->layer().setBorderColor(kWhite); }},
        {"button background", [&] { button->setBackgroundImage(std::make_shared<UIImage>()); }},
        {"bar tint", [&] { bar->setBarTintColor(kWhite); }},
        {"bar background", [&] { bar->setBackgroundImage(std::make_shared<UIImage>(), UIBarMetrics::Default); }},
        {"bar shadow", [&] { bar->setShadowImage(std::make_shared<UIImage>()); }},
        {"field placeholder", [&] { field->setPlaceholder("name"); }},
        {"field border", [&] { field->setBorderStyle(UITextBorderStyle::Line); }},
        {"focus", [&] { field->becomeFirstResponder(); }},
        {"caret", [&] { field->moveInsertionPoint(UITextMovement::ToBeginning); }},
        {"focus lost", [&] { field->resignFirstResponder(); }},
    };
    for (const auto& change : changes) {
        Renderer::snapshotView(*window, 1);
        ASSERT_FALSE(window->needsDisplay()) << change.name;
        int before = requests;
        change.apply();
        EXPECT_TRUE(window->needsDisplay()) << change.name;
        EXPECT_EQ(requests, before + 1) << change.name;
        view->setBackgroundColor(UIColor::redColor());
        EXPECT_EQ(requests, before + 1) << change.name << ": asked again before the draw";
        view->setBackgroundColor(kBlack);
    }

    // Drawing a view of the window is not drawing the window; changes
    // outside a window ask nothing.
    Renderer::snapshotView(*window, 1);
    int before = requests;
    auto outside = coloured({0, 0, 10, 10}, kBlack);
    outside->setBackgroundColor(kWhite);
    outside->setNeedsDisplay();
    view->setNeedsDisplay();
    Renderer::snapshotView(*view, 1);
    EXPECT_TRUE(window->needsDisplay());
    EXPECT_EQ(requests, before + 1);
}

// What moves on its own asks for frames while it moves, and stops asking
// once it has stopped. Real time here: the frames come from the main loop.
TEST_F(ViewAnimationTest, RunningAnimationsAndSpinnersAskForFramesUntilTheyStop) {
    FoundationEnvironment::replace({});
    auto drawnAndQuiet = [this] {
        Renderer::snapshotView(*window, 1);
        idle();
        return !window->needsDisplay();
    };
    auto askedAgainAfterDrawing = [this] {
        Renderer::snapshotView(*window, 1);
        return settle([this] { return window->needsDisplay(); });
    };

    auto box = coloured({0, 0, 50, 50}, kBlack);
    root->view()->addSubview(box);
    bool finished = false;
    UIView::animateWithDuration(0.4, [&] { box->setBackgroundColor(kWhite); }, [&](bool) { finished = true; });
    EXPECT_TRUE(askedAgainAfterDrawing());
    EXPECT_TRUE(askedAgainAfterDrawing());
    ASSERT_TRUE(settle([&] { return finished; }));
    EXPECT_TRUE(drawnAndQuiet());

    auto spinner = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::Gray);
    root->view()->addSubview(spinner);
    spinner->startAnimating();
    EXPECT_TRUE(askedAgainAfterDrawing());
    EXPECT_TRUE(askedAgainAfterDrawing());
    spinner->stopAnimating();
    EXPECT_TRUE(drawnAndQuiet());
}

// A view whose frame its owner sets, holding views laid out by constraints,
// moves to a place the solver hands back with a rounding difference (a
// fraction of the width): the layout pass the animation's start runs leaves
// it moving, not jumping to its end.
TEST_F(ViewAnimationTest, AViewHoldingConstrainedViewsMovesThroughTheLayoutPassAtTheStart) {
    auto card = coloured({0, 40, 768, 100}, kBlack);
    auto inside = coloured({}, kWhite);
    inside->setTranslatesAutoresizingMaskIntoConstraints(false);
    card->addSubview(inside);
    root->view()->addSubview(card);
    NSLayoutConstraint::activateConstraints({
        inside->leadingAnchor().constraintEqualToAnchor(card->leadingAnchor()),
        inside->trailingAnchor().constraintEqualToAnchor(card->trailingAnchor()),
        inside->topAnchor().constraintEqualToAnchor(card->topAnchor()),
        inside->bottomAnchor().constraintEqualToAnchor(card->bottomAnchor()),
    });
    window->layoutIfNeeded();

    const CGFloat away = -768 * 0.3;
    ASSERT_NE(away, -230.4) << "the place should carry the rounding difference";
    UIView::animateWithDuration(0.3, [&] { card->setFrame({away, 40, 768, 100}); });
    vantrel::foundation::RunLoop::drain();
    window->layoutIfNeeded();
    EXPECT_TRUE(card->isMovedByAnimation());
    at(0.15);
    EXPECT_NEAR(card->presentationFrame().minX(), away / 2, 0.5);
}
