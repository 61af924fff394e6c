/*
 * Tests `NativeWidgetHost`, which places a GTK widget in the shown window over the area of a view,
 * its owner. The fixture makes a magenta drawing area that counts button presses and holds its own
 * reference to it, so the widget outlives any detach; TearDown detaches it and drops that
 * reference. Each test attaches the widget to an owner, waits with `shownAs` until it is shown and
 * a frame has been drawn, then checks screenshot pixels and whether clicks reach the widget or the
 * views. The cases cover views above it, clipping, relayout, animation, hiding, constant
 * repainting, and the owner going away.
 */
#include "DisplayFixture.h"

#include "platform/display/NativeWidgetHost.h"
#include "platform/uikit/drawing/UIColor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace vantrel::uikit;
using vantrel::display::NativeWidgetHost;

namespace {

using Pixel = Snapshot::Pixel;

// RGBA colours as the screenshot reports them: the widget's paint, the root background and the
// covering views.
constexpr Pixel kMagenta{255, 0, 255, 255};
constexpr Pixel kWhite{255, 255, 255, 255};
constexpr Pixel kBlue{0, 0, 255, 255};

// A native widget of the test's own: magenta, counting the presses it gets
// and noting where its window is after each allocation.
class NativeWidgetTest : public DisplayFixture {
protected:
    // The white root background makes any pixel the widget does not cover read as kWhite.
    void SetUp() override {
        DisplayFixture::SetUp();
        root->view()->setBackgroundColor(UIColor::whiteColor());
        widget = gtk_drawing_area_new();
        // Takes ownership of the new widget's floating reference, so the fixture holds one
        // reference that detaching cannot drop.
        g_object_ref_sink(widget);
        // Without this mask the drawing area gets no button-press events, and `presses` would stay
        // at zero.
        gtk_widget_add_events(widget, GDK_BUTTON_PRESS_MASK);
        // Paints the widget's whole allocation magenta; returning TRUE stops further draw
        // handlers.
        g_signal_connect(widget, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t* context, gpointer) {
                             cairo_set_source_rgb(context, 1, 0, 1);
                             cairo_paint(context);
                             return TRUE;
                         }),
                         nullptr);
        // Counts each press into the fixture's `presses`, passed in as data; returning TRUE stops
        // the event from travelling further.
        g_signal_connect(widget, "button-press-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer data) {
                             ++*static_cast<int*>(data);
                             return TRUE;
                         }),
                         &presses);
    }

    // Detaches before dropping the fixture's reference, and only then tears down the display.
    void TearDown() override {
        NativeWidgetHost::detach(widget);
        g_object_unref(widget);
        DisplayFixture::TearDown();
    }

    // Adds a plain view at `frame` under `parent`; the colour is passed on as given, including
    // nullopt.
    std::shared_ptr<UIView> addView(UIView& parent, CGRect frame, std::optional<UIColor> color = std::nullopt) {
        auto view = std::make_shared<UIView>(frame);
        view->setBackgroundColor(std::move(color));
        parent.addSubview(view);
        return view;
    }

    // After a change: waits for the widget to show or not, and a frame drawn.
    bool shownAs(bool visible) {
        auto drawn = shown->framesDrawn();
        return settle([&] { return NativeWidgetHost::isShown(widget) == visible && shown->framesDrawn() > drawn; });
    }

    // Runs after each paint of the window's frame clock and records the widget's x in window
    // coordinates; only x is kept because the animation moves the widget horizontally.
    static void notePlacement(GdkFrameClock*, NativeWidgetTest* self) {
        int x = 0;
        int y = 0;
        gtk_widget_translate_coordinates(self->widget, GTK_WIDGET(self->shown->gtkWindow()), 0, 0, &x, &y);
        self->placedAt.push_back(x);
    }

    // Replaced during the detach test, so TearDown always works on the widget the fixture
    // currently owns.
    GtkWidget* widget = nullptr;
    int presses = 0;
    // Window x positions from `notePlacement`, one entry per painted frame.
    std::vector<int> placedAt;
};

TEST_F(NativeWidgetTest, SitsAtTheOwnersFrameBelowLaterViewsWhichKeepTheirTouches) {
    // Far from the window's origin, where input is easiest to misroute.
    auto owner = addView(*root->view(), {20, 300, 200, 150});
    NativeWidgetHost::attach(*owner, widget);
    // Added after the owner, so it lies above it; it covers x 150 to 250 and y 320 to 370, partly
    // over the owner (which ends at x 220) and partly beyond it.
    auto cover = addView(*root->view(), {150, 320, 100, 50}, UIColor::colorWithRed(0, 0, 1, 1));
    int coverTaps = 0;
    cover->setOnTap([&] { ++coverTaps; });
    ASSERT_TRUE(shownAs(true));

    Snapshot shot = shown->screenshot();
    // Corners just inside the owner (x 20 to 220, y 300 to 450) are magenta and the points just
    // outside are white; the blue point shows the widget draws below the later view.
    EXPECT_EQ(shot.pixelAtPoint({21, 301}), kMagenta);
    EXPECT_EQ(shot.pixelAtPoint({219, 449}), kMagenta);
    EXPECT_EQ(shot.pixelAtPoint({19, 301}), kWhite);
    EXPECT_EQ(shot.pixelAtPoint({221, 449}), kWhite);
    EXPECT_EQ(shot.pixelAtPoint({160, 330}), kBlue);

    // Both points are inside the owner and outside the cover, so both reach the widget.
    input->click({30, 440});
    ASSERT_TRUE(settle([&] { return presses == 1; }));
    input->click({210, 310});
    ASSERT_TRUE(settle([&] { return presses == 2; }));
    // Under the cover, the tap goes to the view and the widget's count stays at 2.
    input->click({160, 330});
    ASSERT_TRUE(settle([&] { return coverTaps == 1; }));
    EXPECT_EQ(presses, 2);
    // The part of the cover outside the page is the cover's too.
    input->click({240, 330});
    ASSERT_TRUE(settle([&] { return coverTaps == 2; }));
}

TEST_F(NativeWidgetTest, IsClippedByClippingAncestorsAndFollowsLayoutAndAnimationFrames) {
    // The clip spans window x 0 to 100 and y 100 to 200; the owner at (-50, 50) inside it covers x
    // -50 to 150 and y 150 to 350, so only x 0 to 100, y 150 to 200 remains visible.
    auto clip = addView(*root->view(), {0, 100, 100, 100});
    clip->setClipsToBounds(true);
    auto owner = addView(*clip, {-50, 50, 200, 200});
    NativeWidgetHost::attach(*owner, widget);
    ASSERT_TRUE(shownAs(true));
    Snapshot clipped = shown->screenshot();
    EXPECT_EQ(clipped.pixelAtPoint({1, 175}), kMagenta);
    EXPECT_EQ(clipped.pixelAtPoint({99, 199}), kMagenta);
    EXPECT_EQ(clipped.pixelAtPoint({101, 175}), kWhite);
    EXPECT_EQ(clipped.pixelAtPoint({75, 201}), kWhite);
    // Where the page is clipped away, the touches are the views'.
    int rootTaps = 0;
    root->view()->setOnTap([&] { ++rootTaps; });
    // (120, 175) is inside the owner but outside the clip, so the click reaches the root view and
    // not the widget.
    input->click({120, 175});
    ASSERT_TRUE(settle([&] { return rootTaps == 1; }));
    input->click({5, 175});
    ASSERT_TRUE(settle([&] { return presses == 1; }));

    clip->setClipsToBounds(false);
    // With clipping off, the owner now covers window x 0 to 40 and y 100 to 140, so (20, 120) is
    // magenta and the old area reads white.
    owner->setFrame({0, 0, 40, 40});
    // Moving the owner must not count as a press on the widget.
    EXPECT_EQ(presses, 1);
    ASSERT_TRUE(nextFrame());
    Snapshot moved = shown->screenshot();
    EXPECT_EQ(moved.pixelAtPoint({20, 120}), kMagenta);
    EXPECT_EQ(moved.pixelAtPoint({75, 175}), kWhite);

    // Where the widget is after each frame painted.
    placedAt.clear();
    GdkFrameClock* clock = gtk_widget_get_frame_clock(GTK_WIDGET(shown->gtkWindow()));
    // Listens on the window's frame clock, so a position is recorded for every painted frame of
    // the animation.
    gulong painted = g_signal_connect(clock, "after-paint", G_CALLBACK(notePlacement), this);
    // Over 0.3 seconds, the owner moves from x 0 to x 200 inside the clip, which sits at window x
    // 0, so the final recorded x is 200.
    UIView::animateWithDuration(0.3, [&] { owner->setFrame({200, 0, 40, 40}); });
    ASSERT_TRUE(settle([&] { return !placedAt.empty() && placedAt.back() == 200; }));
    // On its way, the widget stood in between.
    EXPECT_TRUE(std::any_of(placedAt.begin(), placedAt.end(), [](int x) { return x > 0 && x < 200; }));
    // Disconnects before `this` and `placedAt` go out of use, because the handler writes through
    // `this`.
    g_signal_handler_disconnect(clock, painted);
}

// Lays its first subview out across its own bounds, as a container of a page does.
class FillingView : public UIView {
public:
    using UIView::UIView;
    // Requires at least one subview; stretches the first one to this view's bounds on every layout
    // pass.
    void layoutSubviews() override { subviews().front()->setFrame(bounds()); }
};

// Once laid out, resizes a view the same layout pass has already left.
class ResizingView : public UIView {
public:
    // Keeps the target and the frame to give it on its first layout.
    ResizingView(std::shared_ptr<UIView> target, CGRect targetFrame)
        : target_(std::move(target)), targetFrame_(targetFrame) {}
    void layoutSubviews() override {
        if (target_) {
            // `exchange` clears `target_`, so the resize happens only on the first pass and later
            // passes do nothing.
            std::exchange(target_, nullptr)->setFrame(targetFrame_);
        }
    }

private:
    std::shared_ptr<UIView> target_;
    CGRect targetFrame_;
};

TEST_F(NativeWidgetTest, FollowsALayoutThatAnotherLayoutAsksForOnItsWay) {
    auto filling = std::make_shared<FillingView>(CGRect{0, 100, 100, 100});
    root->view()->addSubview(filling);
    auto owner = addView(*filling, {0, 0, 100, 100});
    NativeWidgetHost::attach(*owner, widget);
    ASSERT_TRUE(shownAs(true));
    ASSERT_EQ(gtk_widget_get_allocated_width(widget), 100);

    // Laid out after the filling view: its resize needs one more pass, and
    // nothing else happens on the screen afterwards to bring one about.
    root->view()->addSubview(std::make_shared<ResizingView>(filling, CGRect{0, 100, 300, 100}));
    EXPECT_TRUE(settle(
        [&] { return owner->frame().size.width == 300 && gtk_widget_get_allocated_width(widget) == 300; }))
        << "the page stays " << gtk_widget_get_allocated_width(widget) << " wide";
    // (250, 150) lies inside the widened area (x 0 to 300, y 100 to 200), which was white before
    // the resize.
    EXPECT_EQ(shown->screenshot().pixelAtPoint({250, 150}), kMagenta);
}

TEST_F(NativeWidgetTest, HidesWhileTheOwnerCannotBeSeen) {
    auto parent = addView(*root->view(), {0, 100, 300, 300});
    // The owner covers window x 10 to 110 and y 110 to 210, so (50, 150) is magenta exactly while
    // the widget is shown.
    auto owner = addView(*parent, {10, 10, 100, 100});
    NativeWidgetHost::attach(*owner, widget);
    ASSERT_TRUE(shownAs(true));

    struct Case {
        std::string what;
        std::function<void()> hide;
        std::function<void()> show;
    };
    // Each case pairs a way to hide the owner with the step that undoes it, so the next case
    // starts from a visible widget. In "clipped away" the owner moves to x 400, beyond the
    // parent's width of 300; the parent keeps clipping afterwards.
    std::vector<Case> cases{
        {"owner hidden", [&] { owner->setHidden(true); }, [&] { owner->setHidden(false); }},
        {"ancestor hidden", [&] { parent->setHidden(true); }, [&] { parent->setHidden(false); }},
        {"ancestor transparent", [&] { parent->setAlpha(0); }, [&] { parent->setAlpha(1); }},
        {"out of the window", [&] { owner->removeFromSuperview(); }, [&] { parent->addSubview(owner); }},
        {"clipped away", [&] { parent->setClipsToBounds(true); owner->setFrame({400, 0, 100, 100}); },
         [&] { owner->setFrame({10, 10, 100, 100}); }},
    };
    for (const auto& step : cases) {
        SCOPED_TRACE(step.what);
        step.hide();
        // Waits for the widget to be hidden and a new frame drawn, then checks that the area under
        // it is white.
        ASSERT_TRUE(shownAs(false));
        EXPECT_EQ(shown->screenshot().pixelAtPoint({50, 150}), kWhite);
        step.show();
        ASSERT_TRUE(shownAs(true));
        EXPECT_EQ(shown->screenshot().pixelAtPoint({50, 150}), kMagenta);
    }
}

TEST_F(NativeWidgetTest, AWidgetThatKeepsRepaintingLeavesTheTreeUndrawn) {
    auto owner = addView(*root->view(), {0, 100, 100, 100});
    NativeWidgetHost::attach(*owner, widget);
    addView(*root->view(), {50, 150, 100, 100}, UIColor::colorWithRed(0, 0, 1, 1));
    ASSERT_TRUE(shownAs(true));
    // As a page's animation does: a repaint each frame.
    int repaints = 0;
    // Queues a redraw of the widget on every tick of its frame clock, so it repaints each frame
    // until the callback is removed.
    guint ticking = gtk_widget_add_tick_callback(
        widget,
        +[](GtkWidget* self, GdkFrameClock*, gpointer data) -> gboolean {
            ++*static_cast<int*>(data);
            gtk_widget_queue_draw(self);
            return G_SOURCE_CONTINUE;
        },
        &repaints, nullptr);
    auto drawn = shown->framesDrawn();
    ASSERT_TRUE(settle([&] { return repaints >= 10; }));
    gtk_widget_remove_tick_callback(widget, ticking);
    // The widget's own repaints must not cause the view tree to be drawn again, so the frame count
    // stays where it was.
    EXPECT_EQ(shown->framesDrawn(), drawn);
    // Still whole: the page below, the view above it.
    Snapshot shot = shown->screenshot();
    EXPECT_EQ(shot.pixelAtPoint({25, 125}), kMagenta);
    // (75, 175) is under both the owner and the blue view added after it, so the view must still
    // cover the widget.
    EXPECT_EQ(shot.pixelAtPoint({75, 175}), kBlue);
}

TEST_F(NativeWidgetTest, LetsGoOfTheWidgetOnDetachOrWhenTheOwnerEnds) {
    auto owner = addView(*root->view(), {0, 100, 100, 100});
    NativeWidgetHost::attach(*owner, widget);
    ASSERT_TRUE(shownAs(true));
    NativeWidgetHost::detach(widget);
    // After detach the widget has no parent, so the host no longer holds it in the window.
    EXPECT_EQ(gtk_widget_get_parent(widget), nullptr);
    ASSERT_TRUE(nextFrame());
    EXPECT_EQ(shown->screenshot().pixelAtPoint({50, 150}), kWhite);

    NativeWidgetHost::attach(*owner, widget);
    ASSERT_TRUE(shownAs(true));
    bool finalized = false;
    // Moves the fixture's reference over to `own` and gives the fixture a fresh widget for
    // TearDown to detach and release.
    GtkWidget* own = widget;
    widget = gtk_drawing_area_new();  // for TearDown
    g_object_ref_sink(widget);
    // The weak reference sets `finalized` when the widget is finalized. Once `own` is released,
    // only the host's hold keeps the widget alive, so finalization after the owner goes away shows
    // the host released it.
    g_object_weak_ref(G_OBJECT(own), +[](gpointer data, GObject*) { *static_cast<bool*>(data) = true; }, &finalized);
    g_object_unref(own);
    owner->removeFromSuperview();
    owner.reset();
    ASSERT_TRUE(settle([&] { return finalized; }));
}

} // namespace
