/*
 * Tests how gesture recognisers attached to views share touches with the views and controls they
 * cover. Each test adds tap or swipe recognisers to the fixture's box or root view and drives
 * touches through `tapAt`, `swipeFrom` or the window's `touchBegan`/`touchMoved`/`touchEnded`. It
 * then checks the callback counts, the point a recogniser reports, the recogniser's state, and the
 * boolean the window returns for whether anything handled the touch. `buttonPresses`, counted by
 * the button's target, shows whether a control kept or lost a touch.
 */
#include "WindowFixture.h"

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/input/UISwipeGestureRecognizer.h"
#include "platform/uikit/input/UITapGestureRecognizer.h"
#include "platform/uikit/testing/EventSynthesis.h"

#include <gtest/gtest.h>

using namespace vantrel::uikit;

namespace {

// A box 200 x 100 at (20, 100) of the root view, which fills the window,
// with a label and a button inside.
class GestureTest : public WindowFixture {
protected:
    // The base `SetUp` has to run first, because it creates the `window` and `root` used here. The
    // box frame is in root coordinates, while the label and button frames are in box coordinates.
    // In window points that puts the label at 30...130 × 110...140 and the button at 140...200 ×
    // 110...140.
    void SetUp() override {
        WindowFixture::SetUp();
        box = std::make_shared<UIView>(CGRect(20, 100, 200, 100));
        root->view()->addSubview(box);
        label = std::make_shared<UILabel>(CGRect(10, 10, 100, 30));
        label->setText("Label");
        box->addSubview(label);
        button = std::make_shared<UIButton>(CGRect(120, 10, 60, 30));
        // The target counts only `TouchUpInside`, so a touch that a recogniser takes from the
        // button leaves the count unchanged.
        button->addTarget([this](UIControl&) { ++buttonPresses; }, UIControlEvents::TouchUpInside);
        box->addSubview(button);
    }

    std::shared_ptr<UIView> box;
    std::shared_ptr<UILabel> label;
    std::shared_ptr<UIButton> button;
    int buttonPresses = 0;
};

} // namespace

TEST_F(GestureTest, TapOnALabelReachesTheTapRecognisingBoxBeneathIt) {
    int taps = 0;
    CGPoint where;
    // `where` is taken in the box's coordinates, not the window's, so the test can check that the
    // location is converted.
    auto tap = std::make_shared<UITapGestureRecognizer>([&](UIGestureRecognizer& recognizer) {
        ++taps;
        where = recognizer.locationInView(box.get());
    });
    box->addGestureRecognizer(tap);
    EXPECT_EQ(tap->view(), box.get());

    // Window (40, 120) less the box origin (20, 100) gives (20, 20) in the box, which the label
    // covers, yet the box's recogniser still fires.
    EXPECT_TRUE(tapAt(*window, {40, 120}));  // on the label
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(where, (CGPoint{20, 20}));
    // After firing, the recogniser is back in `Possible`, ready for the next touch.
    EXPECT_EQ(tap->state(), UIGestureRecognizerState::Possible);

    // The button inside keeps its tap for itself.
    EXPECT_TRUE(tapAt(*window, {160, 120}));
    // Window (160, 120) is (140, 20) in the box, inside the button's 120...180, so the press
    // counts and the box recogniser stays silent.
    EXPECT_EQ(buttonPresses, 1);
    EXPECT_EQ(taps, 1);

    // A touch that wanders off before it ends is no tap; one outside the box
    // reaches nothing.
    window->touchBegan({40, 120});
    window->touchMoved({80, 150});
    // The touch moves 40 points across and 30 down while staying inside the box, and ending it is
    // reported as unhandled.
    EXPECT_FALSE(window->touchEnded({80, 150}));
    // (5, 5) is outside the box, and at this point the root view has no recogniser to claim it.
    EXPECT_FALSE(tapAt(*window, {5, 5}));
    EXPECT_EQ(taps, 1);

    box->removeGestureRecognizer(*tap);
    // Removing the recogniser detaches it from the view.
    EXPECT_EQ(tap->view(), nullptr);
    // With no recogniser, a tap on the label is reported unhandled.
    EXPECT_FALSE(tapAt(*window, {40, 120}));
    EXPECT_EQ(taps, 1);
}

TEST_F(GestureTest, ASwipeFiresOnlyTheRecogniserOfItsDirection) {
    std::vector<std::string> fired;
    // The structured binding copies each pair, so `name` lives only for one iteration. The lambda
    // therefore captures it by value, because the recognisers outlive the loop.
    for (auto [direction, name] : {std::pair{UISwipeGestureRecognizerDirection::Right, "right"},
                                   std::pair{UISwipeGestureRecognizerDirection::Left, "left"}}) {
        auto swipe = std::make_shared<UISwipeGestureRecognizer>(
            [&fired, label = name](UIGestureRecognizer&) { fired.emplace_back(label); });
        swipe->setDirection(direction);
        root->view()->addGestureRecognizer(swipe);
    }

    struct Case {
        CGPoint start;
        UISwipeGestureRecognizerDirection direction;
        CGFloat distance;
        std::vector<std::string> expected;
    };
    for (const Case& c : std::vector<Case>{
             {{150, 300}, UISwipeGestureRecognizerDirection::Right, 120, {"right"}},
             {{300, 300}, UISwipeGestureRecognizerDirection::Left, 120, {"left"}},
             {{150, 300}, UISwipeGestureRecognizerDirection::Down, 120, {}},
             {{150, 300}, UISwipeGestureRecognizerDirection::Right, 30, {}},
             // Begun on the button, inside the box: the swipe takes the touch
             // and the button does not fire.
             {{150, 125}, UISwipeGestureRecognizerDirection::Right, 120, {"right"}},
         }) {
        fired.clear();
        // `swipeFrom` should report the touch handled exactly when some recogniser fires. A
        // downward swipe has no matching recogniser, and a 30-point swipe stays unrecognised.
        EXPECT_EQ(swipeFrom(*window, c.start, c.direction, c.distance), !c.expected.empty());
        EXPECT_EQ(fired, c.expected) << c.start.x << "," << c.start.y << " " << static_cast<int>(c.direction);
    }
    // This holds across every case, including the swipe begun at (150, 125), which is (130, 25) in
    // the box, on the button.
    EXPECT_EQ(buttonPresses, 0);
}

TEST_F(GestureTest, ADisabledRecogniserLeavesTheTouchToTheView) {
    int recognised = 0;
    int viewTaps = 0;
    // The box's own tap handler is the fallback that the disabled recogniser must leave the touch
    // to.
    box->setOnTap([&] { ++viewTaps; });
    auto tap = std::make_shared<UITapGestureRecognizer>([&](UIGestureRecognizer&) { ++recognised; });
    auto swipe = std::make_shared<UISwipeGestureRecognizer>([&](UIGestureRecognizer&) { ++recognised; });
    box->addGestureRecognizer(tap);
    root->view()->addGestureRecognizer(swipe);
    tap->setEnabled(false);
    swipe->setEnabled(false);

    EXPECT_TRUE(tapAt(*window, {40, 120}));
    // With both recognisers disabled, nothing claims the swipe, so it is reported unhandled.
    EXPECT_FALSE(swipeFrom(*window, {30, 300}, UISwipeGestureRecognizerDirection::Right));
    EXPECT_EQ(recognised, 0);
    EXPECT_EQ(viewTaps, 1);

    // Enabled, the recogniser takes the tap and the view's touch is cancelled.
    tap->setEnabled(true);
    EXPECT_TRUE(tapAt(*window, {40, 120}));
    EXPECT_EQ(recognised, 1);
    EXPECT_EQ(viewTaps, 1);
}
