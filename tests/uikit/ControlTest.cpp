/*
 * Exercises buttons and activity indicators through synthesized touches and rendered snapshots.
 * ButtonTest puts a titled button in the fixture's root view and records the sender of each
 * TouchUpInside action, so each test counts firings by the length of senders. The drawing tests
 * render a small view tree at scale 2 and check single pixels in point coordinates. Where an exact
 * pixel is hard to pin down, they use anyPixel to search a whole rectangle. The indicator tests
 * drive the run loop with time limits to see whether the spinner's phase advances.
 */
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/controls/UIActivityIndicatorView.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/drawing/Renderer.h"
#include "platform/uikit/drawing/UIImage.h"
#include "platform/uikit/testing/EventSynthesis.h"
#include "tests/uikit/DrawSupport.h"
#include "tests/uikit/WindowFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

using namespace vantrel::uikit;

namespace {

// Reference colours shared by the pixel checks below; kBlue is built from components, where the
// others come from named colours.
const UIColor kWhite = UIColor::whiteColor();
const UIColor kRed = UIColor::redColor();
const UIColor kBlue = UIColor::colorWithRed(0, 0, 1, 1);

// Whether any pixel in the rectangle (points) is the colour.
bool anyPixel(const Snapshot& snapshot, CGRect rect, const UIColor& color) {
    // Converts points to pixels: the start is truncated to an int and the end is compared
    // unrounded. At scale 2 the rectangle {0, 0, 70, 24} scans rows 0...47 and columns 0...139.
    for (int y = static_cast<int>(rect.minY() * snapshot.scale()); y < rect.maxY() * snapshot.scale(); ++y) {
        for (int x = static_cast<int>(rect.minX() * snapshot.scale()); x < rect.maxX() * snapshot.scale(); ++x) {
            if (pixelIs(snapshot.pixelAt(x, y), color, 0)) {
                return true;
            }
        }
    }
    // An empty or zero-sized rectangle runs no iterations and ends up here.
    return false;
}

} // namespace

class ButtonTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // The frame spans x 50...150 and y 100...140, so (100, 120) is its centre, (60, 110) lies
        // near its top-left corner and (200, 300) lies well outside it.
        button = std::make_shared<UIButton>(CGRect{50, 100, 100, 40});
        button->setTitle("Sign in");
        // The lambda captures the fixture by this, so the expectations can compare each recorded
        // sender against button.get().
        button->addTarget([this](UIControl& sender) { senders.push_back(&sender); }, UIControlEvents::TouchUpInside);
        root->view()->addSubview(button);
        // Lays the window out before any test sends touches, so hit testing sees the button in
        // place.
        window->layoutIfNeeded();
    }

    std::shared_ptr<UIButton> button;
    std::vector<UIControl*> senders;
};

TEST_F(ButtonTest, TouchUpInsideFiresOnlyWhenTheTouchEndsInside) {
    // On the title, which lets touches through to the button.
    EXPECT_TRUE(tapAt(*window, {100, 120}));
    // Exactly one firing, and the sender passed to the handler is the button itself.
    EXPECT_EQ(senders, std::vector<UIControl*>{button.get()});

    // Began inside, dragged out: nothing.
    window->touchBegan({60, 110});
    window->touchMoved({200, 300});
    // The false result goes with no action having fired, which the unchanged count on the next
    // line confirms.
    EXPECT_FALSE(window->touchEnded({200, 300}));
    EXPECT_EQ(senders.size(), 1u);

    // Began outside, ended inside: nothing either.
    window->touchBegan({10, 10});
    // A touch that began outside never reaches the button, even though it ends over it.
    EXPECT_FALSE(window->touchEnded({100, 120}));
    EXPECT_EQ(senders.size(), 1u);

    // Dragged out and back in before the end: fires.
    window->touchBegan({60, 110});
    window->touchMoved({200, 300});
    // (140, 130) is back inside 50...150 by 100...140, so the end position decides the event, not
    // the path the touch took.
    EXPECT_TRUE(window->touchEnded({140, 130}));
    EXPECT_EQ(senders.size(), 2u);

    // A hidden button takes no touch.
    button->setHidden(true);
    // The tap at the same point that fired first now returns false and leaves the count at 2.
    EXPECT_FALSE(tapAt(*window, {100, 120}));
    EXPECT_EQ(senders.size(), 2u);
}

TEST_F(ButtonTest, HandlersRunInOrderAndMaySafelyRemoveTheButton) {
    std::vector<int> order;
    button->addTarget([&](UIControl& sender) {
        order.push_back(1);
        sender.removeFromSuperview();
    }, UIControlEvents::TouchUpInside);
    button->addTarget([&](UIControl&) { order.push_back(2); }, UIControlEvents::TouchUpInside);
    std::weak_ptr<UIButton> weak = button;
    // After this the root view is the only owner shown, so the first handler's removeFromSuperview
    // can drop the button mid-dispatch. The test still requires the second handler to run and the
    // button to be freed by the end.
    button.reset();
    EXPECT_TRUE(tapAt(*window, {100, 120}));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    // The fixture's handler from SetUp also ran, once. Only the count is compared, since the
    // stored pointer no longer refers to a live button.
    EXPECT_EQ(senders.size(), 1u);
    EXPECT_TRUE(weak.expired());
}

TEST(ButtonDrawingTest, TitleImageAndBackgroundImageAreDrawn) {
    // A button built without a frame starts at the zero rectangle with no title or image and a
    // 16-point system font.
    auto plain = std::make_shared<UIButton>();
    EXPECT_EQ(plain->frame(), (CGRect{0, 0, 0, 0}));
    EXPECT_EQ(plain->titleForState(UIControlState::Normal), std::nullopt);
    EXPECT_EQ(plain->imageForState(UIControlState::Normal), nullptr);
    EXPECT_EQ(plain->titleLabel().font(), UIFont::systemFontOfSize(16));
    // A look set only for the normal state is the look of every state.
    plain->setTitle("Retry");
    EXPECT_EQ(plain->titleForState(UIControlState::Highlighted), "Retry");

    auto square = UIImage::imageNamed("test-square");
    ASSERT_NE(square, nullptr);
    auto root = std::make_shared<UIView>(CGRect{0, 0, 200, 50});
    root->setBackgroundColor(kWhite);

    // A template image inset by 10 points, drawn in the button's tint: the
    // picture's green square covers 15...25 of the 40 points.
    auto imageButton = std::make_shared<UIButton>(CGRect{0, 0, 40, 40});
    imageButton->setImage(square->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate));
    imageButton->setImageEdgeInsets({10, 10, 10, 10});
    imageButton->setTintColor(kBlue);
    root->addSubview(imageButton);

    // A template background image stretched over the bounds, less its
    // alignment insets: the square covers 62.5...77.5 of 50...90.
    auto backgroundButton = std::make_shared<UIButton>(CGRect{50, 0, 40, 40});
    backgroundButton->setBackgroundImage(square->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate)
                                             ->imageWithAlignmentRectInsets({-5, -5, -5, -5}));
    backgroundButton->setTintColor(kRed);
    root->addSubview(backgroundButton);

    // An attributed title wins over the plain title and the title colour.
    auto titleButton = std::make_shared<UIButton>(CGRect{100, 0, 100, 50});
    titleButton->setTitle("plain");
    titleButton->setTitleColor(kBlue);
    titleButton->setAttributedTitle(
        std::make_shared<NSAttributedString>("Retry", TextAttributes{UIFont::systemFontOfSize(18), kRed}));
    root->addSubview(titleButton);

    // Scale 2 renders each point as a 2 by 2 block of pixels; pixelAtPoint takes point
    // coordinates.
    Snapshot snapshot = Renderer::snapshotView(*root, 2);
    // (20, 20) lies inside the 15...25 square and is blue, the tint colour. (13, 20) lies between
    // the inset edge at 10 and the square's edge at 15.
    EXPECT_TRUE(pixelIs(snapshot.pixelAtPoint({20, 20}), kBlue));
    EXPECT_TRUE(pixelIs(snapshot.pixelAtPoint({13, 20}), kWhite));
    // Point 70 falls inside 62.5...77.5 and shows the red tint; point 61 lies just left of 62.5.
    EXPECT_TRUE(pixelIs(snapshot.pixelAtPoint({70, 20}), kRed));
    EXPECT_TRUE(pixelIs(snapshot.pixelAtPoint({61, 20}), kWhite));

    // The title is centred in its button, in the attributed colour.
    CGRect title = titleButton->titleLabel().textRectForBounds(titleButton->titleLabel().bounds());
    // textRectForBounds answers in the label's own coordinates. Adding the label's frame origin,
    // plus 100 for the button's x, maps it into root coordinates; the button's y is 0, so no extra
    // y offset is needed.
    title = title.offsetBy(100 + titleButton->titleLabel().frame().minX(), titleButton->titleLabel().frame().minY());
    // The button spans 100...200 by 0...50, so a centred title has its centre at (150, 25).
    EXPECT_NEAR(title.midX(), 150, 0.01);
    EXPECT_NEAR(title.midY(), 25, 0.01);
    EXPECT_TRUE(anyPixel(snapshot, title, kRed));
    // No blue pixel anywhere in the button, so the plain title's blue colour is never drawn.
    EXPECT_FALSE(anyPixel(snapshot, {100, 0, 100, 50}, kBlue));
}

TEST(ActivityIndicatorTest, StylesStartStopAndHidesWhenStopped) {
    // Each row pairs a style with the square side and colour that style gives a fresh indicator.
    struct Case {
        UIActivityIndicatorViewStyle style;
        CGFloat side;
        UIColor color;
    } cases[] = {
        {UIActivityIndicatorViewStyle::WhiteLarge, 37, UIColor::whiteColor()},
        {UIActivityIndicatorViewStyle::White, 20, UIColor::whiteColor()},
        {UIActivityIndicatorViewStyle::Gray, 20, UIColor::grayColor()},
    };
    for (const auto& c : cases) {
        UIActivityIndicatorView indicator(c.style);
        // Constructing from a style alone sizes the frame to the style's side, at the origin.
        EXPECT_EQ(indicator.frame(), (CGRect{0, 0, c.side, c.side}));
        EXPECT_EQ(indicator.intrinsicContentSize(), (CGSize{c.side, c.side}));
        EXPECT_EQ(indicator.color(), c.color);
    }

    auto indicator = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::Gray);
    EXPECT_TRUE(indicator->hidesWhenStopped());
    EXPECT_TRUE(indicator->isHidden()) << "a stopped indicator is out of sight";
    EXPECT_FALSE(indicator->isAnimating());

    indicator->startAnimating();
    EXPECT_FALSE(indicator->isHidden());
    EXPECT_TRUE(indicator->isAnimating());
    // The phase before starting is the baseline; the run loop is then given up to 2 seconds to
    // move it.
    int phase = indicator->phase();
    EXPECT_TRUE(vantrel::foundation::RunLoop::runUntil([&] { return indicator->phase() != phase; },
                                                       std::chrono::seconds(2)));

    indicator->stopAnimating();
    EXPECT_TRUE(indicator->isHidden());
    EXPECT_FALSE(indicator->isAnimating());
    phase = indicator->phase();
    // The expectation needs runUntil to come back false: the stopped spinner's phase stays put for
    // all 300 ms.
    EXPECT_FALSE(vantrel::foundation::RunLoop::runUntil([&] { return indicator->phase() != phase; },
                                                        std::chrono::milliseconds(300)));

    // Turning the flag off shows an already stopped indicator at once, and a later stop no longer
    // hides it.
    indicator->setHidesWhenStopped(false);
    EXPECT_FALSE(indicator->isHidden());
    indicator->startAnimating();
    indicator->stopAnimating();
    EXPECT_FALSE(indicator->isHidden());
}

TEST(ActivityIndicatorTest, SpinnerIsDrawnAtItsStyleSizeInItsColour) {
    auto indicator = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::Gray);
    // The 70-point frame is larger than the Gray style's 20-point spinner, which sits centred at
    // (35, 35) and spans 25...45.
    indicator->setFrame({0, 0, 70, 70});
    indicator->setBackgroundColor(kWhite);
    indicator->setColor(kRed);
    indicator->startAnimating();
    Snapshot snapshot = Renderer::snapshotView(*indicator, 2);
    // The spoke at the phase points from the centre straight up, opaque;
    // nothing lies outside the 20-point spinner.
    EXPECT_EQ(indicator->phase(), 0);
    // (35, 28) is 7 points above the centre, on the upward spoke.
    EXPECT_TRUE(pixelIs(snapshot.pixelAtPoint({35, 28}), kRed));
    // Rows 0...24 lie wholly above the spinner's top edge at 25.
    EXPECT_FALSE(anyPixel(snapshot, {0, 0, 70, 24}, kRed));
    // The centre point itself stays white.
    EXPECT_TRUE(pixelIs(snapshot.pixelAtPoint({35, 35}), kWhite));
    indicator->stopAnimating();
    // Once stopped, the indicator is hidden because hidesWhenStopped is on by default. The hidden
    // view renders nothing, not even its white background, so the pixel is all zero.
    EXPECT_TRUE(pixelIs(Renderer::snapshotView(*indicator, 2).pixelAtPoint({35, 28}), 0, 0, 0, 0));
}
