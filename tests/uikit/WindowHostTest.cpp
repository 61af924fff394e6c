#include "WindowFixture.h"

#include "platform/uikit/UIScreen.h"
#include "platform/uikit/WindowHost.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/lists/UIScrollView.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

using namespace vantrel::uikit;

namespace {

// Notes what the window asks of it and does nothing until the test says.
class RecordingHost : public WindowHost {
public:
    void scheduleLayout() override { ++layouts; }
    void setNeedsDisplay(std::optional<CGRect>) override { ++draws; }
    void requestAnimationFrame() override { ++frames; }
    void firstResponderChanged(UIView* responder) override { responders.push_back(responder); }

    int layouts = 0;
    int draws = 0;
    int frames = 0;
    std::vector<UIView*> responders;
};

// Notes each window it is told it moved to (none: it left one).
class WindowWatcher : public UIView {
public:
    explicit WindowWatcher(std::vector<std::pair<const UIView*, UIWindow*>>& journal) : journal_(journal) {}
    void didMoveToWindow() override { journal_.emplace_back(this, window()); }

private:
    std::vector<std::pair<const UIView*, UIWindow*>>& journal_;
};

} // namespace

class WindowHostTest : public WindowFixture {
protected:
    void TearDown() override {
        window->setHost(nullptr);
        WindowFixture::TearDown();
    }
};

// What shows the window is asked for layout, drawing, frames and focus, and
// the work happens when it calls back; without one the main loop does it.
TEST_F(WindowHostTest, TheHostHearsWhatTheWindowAsksAndDrivesItsWork) {
    auto view = std::make_shared<UIView>(CGRect{0, 0, 50, 50});
    root->view()->addSubview(view);
    window->layoutIfNeeded();
    RecordingHost host;
    window->setHost(&host);
    EXPECT_GE(host.draws, 1) << "a new host has drawn nothing yet";

    int layouts = host.layouts;
    view->setNeedsLayout();
    EXPECT_GT(host.layouts, layouts);
    idle();
    EXPECT_TRUE(view->needsLayout()) << "the host runs the pass, not the loop";
    window->layoutIfNeeded();
    EXPECT_FALSE(view->needsLayout());

    environment.setAnimationsCompleteImmediately(false);
    bool finished = false;
    UIView::animateWithDuration(0.2, [&] { view->setAlpha(0.5); }, [&](bool) { finished = true; });
    EXPECT_GE(host.frames, 1);
    int frames = host.frames;
    window->didDraw();
    window->animationFrame();
    EXPECT_TRUE(window->needsDisplay()) << "each frame redraws what moves";
    EXPECT_GT(host.frames, frames) << "and asks for the next while it moves";
    ASSERT_TRUE(settle([&] { return finished; }));
    frames = host.frames;
    window->animationFrame();
    EXPECT_EQ(host.frames, frames) << "no frames once it has stopped";

    auto field = std::make_shared<UITextField>(CGRect{0, 60, 100, 30});
    root->view()->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    field->resignFirstResponder();
    EXPECT_EQ(host.responders, (std::vector<UIView*>{field.get(), nullptr}));

    window->setHost(nullptr);
    view->setNeedsLayout();
    EXPECT_TRUE(settle([&] { return !view->needsLayout(); })) << "headless again: the loop lays out";
}

// A wheel or touchpad scroll moves the innermost view under it that can
// scroll that way, within its content.
TEST_F(WindowHostTest, AScrollGoesToTheInnermostViewThatScrollsThatWay) {
    auto outer = std::make_shared<UIScrollView>(CGRect{0, 0, 375, 667});
    outer->setContentSize({375, 2000});
    auto inner = std::make_shared<UIScrollView>(CGRect{0, 100, 375, 100});
    inner->setContentSize({1000, 100});
    outer->addSubview(inner);
    root->view()->addSubview(outer);

    EXPECT_TRUE(window->scrollAt({50, 150}, {40, 0}));
    EXPECT_EQ(inner->contentOffset(), (CGPoint{40, 0}));
    EXPECT_TRUE(window->scrollAt({50, 150}, {0, 30})) << "the inner one does not scroll down: the outer does";
    EXPECT_EQ(outer->contentOffset(), (CGPoint{0, 30}));
    EXPECT_TRUE(window->scrollAt({50, 400}, {0, 5000}));
    EXPECT_EQ(outer->contentOffset(), (CGPoint{0, 2000 - 667}));
    EXPECT_FALSE(window->scrollAt({50, 400}, {0, 10})) << "at the end";
    outer->removeFromSuperview();
    EXPECT_FALSE(window->scrollAt({50, 400}, {0, -10}));
}

// A touch the system takes away performs nothing.
TEST_F(WindowHostTest, ACancelledTouchPerformsNothing) {
    auto button = std::make_shared<UIButton>(CGRect{10, 100, 100, 44});
    int taps = 0;
    button->addTarget([&](UIControl&) { ++taps; }, UIControlEvents::TouchUpInside);
    root->view()->addSubview(button);
    window->touchBegan({50, 120});
    window->touchCancelled();
    EXPECT_FALSE(window->touchEnded({50, 120}));
    EXPECT_EQ(taps, 0);
    window->touchBegan({50, 120});
    EXPECT_TRUE(window->touchEnded({50, 120}));
    EXPECT_EQ(taps, 1);
}

// Views with content shown by the host learn when they enter or leave a
// window, their subviews with them; moves inside a window say nothing.
TEST_F(WindowHostTest, ViewsHearWhenTheyEnterAndLeaveAWindow) {
    std::vector<std::pair<const UIView*, UIWindow*>> journal;
    auto parent = std::make_shared<WindowWatcher>(journal);
    auto child = std::make_shared<WindowWatcher>(journal);
    parent->addSubview(child);
    EXPECT_TRUE(journal.empty());

    root->view()->addSubview(parent);
    using Entry = std::pair<const UIView*, UIWindow*>;
    EXPECT_EQ(journal, (std::vector<Entry>{{parent.get(), window.get()}, {child.get(), window.get()}}));
    journal.clear();
    root->view()->insertSubview(parent, 0);
    auto elsewhere = std::make_shared<UIView>();
    root->view()->addSubview(elsewhere);
    elsewhere->addSubview(child);
    EXPECT_TRUE(journal.empty());

    child->removeFromSuperview();
    EXPECT_EQ(journal, (std::vector<Entry>{{child.get(), nullptr}}));
}

// The host's window was resized, or the device turned: the screen and the
// window take the new size and lay out at it.
TEST_F(WindowHostTest, ANewScreenSizeOrATurnLaysTheWindowOutAtIt) {
    window->screenSizeChanged({800, 600});
    EXPECT_EQ(window->frame(), (CGRect{0, 0, 800, 600}));
    EXPECT_EQ(root->view()->frame(), (CGRect{0, 0, 800, 600}));
    EXPECT_EQ(UIScreen::mainScreen().bounds(), (CGRect{0, 0, 600, 800})) << "the screen in portrait";

    window->rotateDevice(UIDeviceOrientation::Portrait);
    EXPECT_EQ(window->frame(), (CGRect{0, 0, 800, 600})) << "already portrait: nothing turns";
    window->rotateDevice(UIDeviceOrientation::LandscapeLeft);
    EXPECT_EQ(root->view()->frame(), (CGRect{0, 0, 800, 600}));
    window->rotateDevice(UIDeviceOrientation::Portrait);
    EXPECT_EQ(root->view()->frame(), (CGRect{0, 0, 600, 800}));
}
