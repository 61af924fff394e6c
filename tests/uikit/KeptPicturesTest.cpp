#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/drawing/GraphicsContext.h"
#include "platform/uikit/drawing/LayerContents.h"
#include "platform/uikit/drawing/Renderer.h"

#include "tests/uikit/DrawSupport.h"
#include "tests/uikit/WindowFixture.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace vantrel::uikit;

namespace {

constexpr CGFloat kScale = 2;

// Counts its drawings; fills itself in the tint it inherits.
class CountingView : public UIView {
public:
    using UIView::UIView;
    void drawRect(GraphicsContext& context, CGRect bounds) override {
        ++drawn;
        context.fillRect({bounds.minX() + 4, bounds.minY() + 4, bounds.width() - 8, bounds.height() - 8}, tintColor());
    }
    int drawn = 0;
};

// A screen-like tree: a root with two containers, the first holding a label,
// a counting view and a scrolled view with a child; the second a plain child.
struct Tree {
    std::shared_ptr<UIView> root = coloured({0, 0, 160, 120}, UIColor::whiteColor());
    std::shared_ptr<UIView> first = coloured({10, 10, 140, 60}, UIColor::colorWithRed(0.9, 0.9, 1, 1));
    std::shared_ptr<UILabel> label = std::make_shared<UILabel>(CGRect{5, 5, 60, 20});
    std::shared_ptr<CountingView> counting = std::make_shared<CountingView>(CGRect{70, 5, 30, 30});
    std::shared_ptr<UIView> scrolled = coloured({105, 5, 30, 50}, UIColor::colorWithRed(0.2, 0.6, 0.2, 1));
    std::shared_ptr<UIView> inScrolled = coloured({5, 5, 20, 20}, UIColor::colorWithRed(1, 0.5, 0, 1));
    std::shared_ptr<UIView> second = coloured({10, 80, 140, 30}, UIColor::colorWithRed(0.3, 0.3, 0.3, 1));
    std::shared_ptr<UIView> inSecond = coloured({10, 5, 40, 20}, UIColor::colorWithRed(0.8, 0, 0, 1));

    Tree() {
        label->setText("Kept");
        root->addSubview(first);
        first->addSubview(label);
        first->addSubview(counting);
        first->addSubview(scrolled);
        scrolled->setClipsToBounds(true);
        scrolled->addSubview(inScrolled);
        root->addSubview(second);
        second->addSubview(inSecond);
    }
};

void draw(UIView& root, Snapshot& picture) {
    cairo_t* context = cairo_create(picture.surface());
    cairo_set_source_rgb(context, 0, 0, 0);
    cairo_paint(context);
    cairo_scale(context, kScale, kScale);
    Renderer::drawView(context, root);
    cairo_destroy(context);
    cairo_surface_flush(picture.surface());
}

void releaseAll(UIView& view) {
    view.layer().releaseContents();
    for (const auto& subview : view.subviews()) {
        releaseAll(*subview);
    }
}

bool keepsAny(UIView& view) {
    const auto& kept = view.layer().contents();
    if (kept && (kept->whole || kept->beneath)) {
        return true;
    }
    for (const auto& subview : view.subviews()) {
        if (keepsAny(*subview)) {
            return true;
        }
    }
    return false;
}

// The two pictures alike, pixel for pixel, within a step of rounding: a
// picture laid down blends as the drawing it holds did.
::testing::AssertionResult alike(const Snapshot& drawn, const Snapshot& fresh) {
    for (int y = 0; y < fresh.pixelHeight(); ++y) {
        for (int x = 0; x < fresh.pixelWidth(); ++x) {
            Snapshot::Pixel a = drawn.pixelAt(x, y);
            Snapshot::Pixel b = fresh.pixelAt(x, y);
            if (std::abs(a.red - b.red) > 2 || std::abs(a.green - b.green) > 2 || std::abs(a.blue - b.blue) > 2 ||
                std::abs(a.alpha - b.alpha) > 2) {
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is " << int(a.red) << "," << int(a.green) << ","
                       << int(a.blue) << "," << int(a.alpha) << " where a fresh drawing has " << int(b.red) << ","
                       << int(b.green) << "," << int(b.blue) << "," << int(b.alpha);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace

// Frames after the tree has settled are drawn partly from kept pictures; each
// change, made anywhere in the tree, shows in the next frame exactly as a
// drawing from scratch shows it.
TEST(KeptPicturesTest, EachChangeShowsInTheNextFrameAsInAFreshDrawing) {
    struct Case {
        const char* change;
        std::function<void(Tree&)> apply;
    };
    const std::vector<Case> cases = {
        {"background inside a kept container",
         [](Tree& tree) { tree.inSecond->setBackgroundColor(UIColor::colorWithRed(0, 0, 1, 1)); }},
        {"label text", [](Tree& tree) { tree.label->setText("Changed"); }},
        {"label colour", [](Tree& tree) { tree.label->setTextColor(UIColor::redColor()); }},
        {"content asked to be drawn again", [](Tree& tree) { tree.counting->setNeedsDisplay(); }},
        {"a view hidden", [](Tree& tree) { tree.counting->setHidden(true); }},
        {"a view moved", [](Tree& tree) { tree.inSecond->setFrame({60, 5, 40, 20}); }},
        {"a container moved", [](Tree& tree) { tree.first->setFrame({0, 0, 140, 60}); }},
        {"a view resized", [](Tree& tree) { tree.inSecond->setFrame({10, 5, 80, 20}); }},
        {"a view faded", [](Tree& tree) { tree.inSecond->setAlpha(0.4); }},
        // Kept without alpha while its background is opaque, with it once not.
        {"a container faded", [](Tree& tree) { tree.second->setAlpha(0.4); }},
        {"a container's corners rounded", [](Tree& tree) { tree.second->layer().setCornerRadius(8); }},
        {"a container's background made translucent",
         [](Tree& tree) { tree.second->setBackgroundColor(UIColor::colorWithRed(0.3, 0.3, 0.3, 0.5)); }},
        {"a tint set above", [](Tree& tree) { tree.first->setTintColor(UIColor::colorWithRed(0.5, 0, 0.5, 1)); }},
        {"a subview added", [](Tree& tree) { tree.second->addSubview(coloured({100, 5, 20, 20}, UIColor::blackColor())); }},
        {"a subview added beneath",
         [](Tree& tree) { tree.first->insertSubview(coloured({0, 0, 50, 50}, UIColor::blackColor()), 0); }},
        {"a subview removed", [](Tree& tree) { tree.inSecond->removeFromSuperview(); }},
        {"a view scrolled", [](Tree& tree) { tree.scrolled->setBounds({0, 8, 30, 50}); }},
        {"a border", [](Tree& tree) {
             tree.second->layer().setBorderWidth(2);
             tree.second->layer().setBorderColor(UIColor::colorWithRed(0, 0, 1, 1));
         }},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.change);
        Tree tree;
        Snapshot shown(tree.root->frame().size, kScale);
        for (int frame = 0; frame < 3; ++frame) {
            draw(*tree.root, shown);
        }
        ASSERT_TRUE(keepsAny(*tree.root));

        testCase.apply(tree);
        tree.root->layoutIfNeeded();
        draw(*tree.root, shown);
        // And again: the frame after the change keeps what did not change.
        draw(*tree.root, shown);

        releaseAll(*tree.root);
        Snapshot fresh(tree.root->frame().size, kScale);
        draw(*tree.root, fresh);
        EXPECT_TRUE(alike(shown, fresh));
    }
}

// A view that only moves, alone or with what holds it, is laid down as kept
// and not drawn again; a change of its content draws it once more.
TEST(KeptPicturesTest, AViewThatOnlyMovesIsNotDrawnAgain) {
    Tree tree;
    Snapshot shown(tree.root->frame().size, kScale);
    for (int frame = 0; frame < 3; ++frame) {
        draw(*tree.root, shown);
    }
    const int settled = tree.counting->drawn;

    for (int step = 1; step <= 5; ++step) {
        tree.first->setFrame({10 + 3.0 * step, 10, 140, 60});
        tree.counting->setFrame({70, 5.0 + step, 30, 30});
        draw(*tree.root, shown);
    }
    // Once, into the picture kept of it as it starts to move.
    EXPECT_EQ(tree.counting->drawn, settled + 1);

    tree.counting->setNeedsDisplay();
    draw(*tree.root, shown);
    EXPECT_EQ(tree.counting->drawn, settled + 2);

    releaseAll(*tree.root);
    Snapshot fresh(tree.root->frame().size, kScale);
    draw(*tree.root, fresh);
    EXPECT_TRUE(alike(shown, fresh));
}

// A view squeezed to no area (a menu closing) draws nothing of its own,
// whichever way it has none; what it holds still shows.
TEST(KeptPicturesTest, AViewWithNoAreaDrawsNoContentButItsSubviewsShow) {
    for (CGSize squeezed : {CGSize{0, 30}, CGSize{-0.3, 30}, CGSize{40, 0}}) {
        SCOPED_TRACE(std::to_string(squeezed.width) + "x" + std::to_string(squeezed.height));
        auto root = coloured({0, 0, 100, 100}, UIColor::whiteColor());
        auto holder = std::make_shared<CountingView>(CGRect{{10, 10}, squeezed});
        auto shown = coloured({0, 0, 30, 30}, UIColor::colorWithRed(1, 0, 0, 1));
        holder->addSubview(shown);
        root->addSubview(holder);
        Snapshot picture(root->frame().size, kScale);
        draw(*root, picture);
        EXPECT_EQ(holder->drawn, 0);
        Snapshot::Pixel inside = picture.pixelAtPoint({25, 25});
        EXPECT_EQ(inside.red, 255);
        EXPECT_EQ(inside.green, 0);
    }
}

// Frames of a window at the screen's scale while an animation takes its
// time.
class AnimationFramesTest : public TimedWindowFixture {
protected:
    void frame(Snapshot& picture) {
        window->animationFrame();
        window->layoutIfNeeded();
        cairo_t* context = cairo_create(picture.surface());
        cairo_scale(context, picture.scale(), picture.scale());
        Renderer::drawView(context, *window);
        cairo_destroy(context);
        cairo_surface_flush(picture.surface());
    }

    Snapshot screen() const { return Snapshot(window->bounds().size, UIScreen::mainScreen().scale()); }
};

// As an animation starts, what its frames show of the views it moves and of
// what lies beneath them is made at once: no frame draws them again, and
// each frame shows what a drawing from scratch shows.
TEST_F(AnimationFramesTest, ViewsAnAnimationMovesAreKeptAsItStarts) {
    auto below = std::make_shared<CountingView>(CGRect{0, 0, 200, 200});
    auto card = coloured({20, 20, 120, 80}, UIColor::colorWithRed(0.2, 0.4, 0.9, 1));
    auto inCard = std::make_shared<CountingView>(CGRect{10, 10, 40, 40});
    card->addSubview(inCard);
    root->view()->addSubview(below);
    root->view()->addSubview(card);
    Snapshot shown = screen();
    frame(shown);
    const int cardDrawn = inCard->drawn;
    const int belowDrawn = below->drawn;

    UIView::animateWithDuration(1, [&] { card->setFrame({150, 300, 120, 80}); });
    // Not while the action that started it goes on.
    EXPECT_EQ(inCard->drawn, cardDrawn);
    vantrel::foundation::RunLoop::drain();
    // Once each, into the pictures the frames lay down, before the first frame.
    EXPECT_EQ(inCard->drawn, cardDrawn + 1);
    EXPECT_EQ(below->drawn, belowDrawn + 1);

    for (double time : {0.0, 0.3, 0.6}) {
        SCOPED_TRACE(time);
        at(time);
        frame(shown);
        EXPECT_EQ(inCard->drawn, cardDrawn + 1);
        EXPECT_EQ(below->drawn, belowDrawn + 1);
    }
    releaseAll(*window);
    Snapshot fresh = screen();
    cairo_t* context = cairo_create(fresh.surface());
    cairo_scale(context, fresh.scale(), fresh.scale());
    Renderer::drawView(context, *window);
    cairo_destroy(context);
    EXPECT_TRUE(alike(shown, fresh));
}

// The layout pass an animation's start runs is not part of the animation:
// what it places shows in place at once.
TEST_F(AnimationFramesTest, TheLayoutRunAsAnAnimationStartsIsNotAnimated) {
    class Stacking : public UIView {
    public:
        using UIView::UIView;
        void layoutSubviews() override { placed->setFrame({0, bounds().height() - 20, bounds().width(), 20}); }
        std::shared_ptr<UIView> placed = std::make_shared<UIView>();
    };
    auto stacking = std::make_shared<Stacking>(CGRect{0, 0, 100, 100});
    stacking->addSubview(stacking->placed);
    auto card = coloured({20, 20, 60, 60}, UIColor::blackColor());
    root->view()->addSubview(stacking);
    root->view()->addSubview(card);
    window->layoutIfNeeded();

    stacking->setFrame({0, 0, 100, 300});
    UIView::animateWithDuration(1, [&] { card->setFrame({20, 200, 60, 60}); });
    vantrel::foundation::RunLoop::drain();

    EXPECT_EQ(stacking->placed->presentationFrame(), (CGRect{0, 280, 100, 20}));
    EXPECT_FALSE(stacking->placed->isMovedByAnimation());
    EXPECT_TRUE(card->isMovedByAnimation());
}

// The pass an animation's start runs waits for the action that started the
// animation to end: an action that goes on changing what layout reads (a list
// reloaded, then its selection made) is laid out once, whole, not from half
// of its change.
TEST_F(AnimationFramesTest, TheLayoutAnAnimationStartsSeesTheWholeAction) {
    class Recording : public UIView {
    public:
        using UIView::UIView;
        void layoutSubviews() override { seen.push_back(state); }
        int state = 0;
        std::vector<int> seen;
    };
    auto recording = std::make_shared<Recording>(CGRect{0, 0, 100, 100});
    auto card = coloured({20, 20, 60, 60}, UIColor::blackColor());
    root->view()->addSubview(recording);
    root->view()->addSubview(card);
    window->layoutIfNeeded();
    recording->seen.clear();

    recording->state = 1;
    recording->setNeedsLayout();
    UIView::animateWithDuration(1, [&] { card->setFrame({20, 200, 60, 60}); });
    recording->state = 2;
    recording->setNeedsLayout();
    vantrel::foundation::RunLoop::drain();

    EXPECT_EQ(recording->seen, std::vector<int>{2});
    EXPECT_TRUE(card->isMovedByAnimation());
}
