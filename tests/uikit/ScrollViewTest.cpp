/*
 * Checks a UIScrollView placed at 375 by 667 in the fixture's root view. It covers animated
 * offsets and their end callback, drags through the window's touch methods, and pulling the offset
 * back into range after a resize. An EndCounter delegate counts each reported end of a scrolling
 * animation. The tests rely on the fixture's settle to wait for a condition and idle to let
 * pending work run before they check state.
 */
#include "platform/uikit/lists/UIScrollView.h"
#include "tests/uikit/WindowFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace vantrel::uikit;

namespace {

class EndCounter : public UIScrollViewDelegate {
public:
    void scrollViewDidEndScrollingAnimation(UIScrollView&) override { ++ended; }
    // The count of reported ends of a scrolling animation. It is checked against exact numbers, so
    // one that is reported twice would show up.
    int ended = 0;
};

class ScrollViewTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // The frame is fixed at 375 by 667, so the maximum vertical offset is the content height
        // minus 667.
        scrollView = std::make_shared<UIScrollView>(CGRect{0, 0, 375, 667});
        root->view()->addSubview(scrollView);
    }

    std::shared_ptr<UIScrollView> scrollView;
};

} // namespace

TEST_F(ScrollViewTest, AnAnimatedOffsetIsReachedAfterTheAnimationAndItsEndReportedOnce) {
    auto counter = std::make_shared<EndCounter>();
    scrollView->setDelegate(counter);
    scrollView->setContentSize({375, 2000});

    scrollView->setContentOffset({0, 300}, true);
    // An animated set leaves the offset where it was until the animation runs.
    EXPECT_EQ(scrollView->contentOffset(), (CGPoint{}));
    EXPECT_TRUE(scrollView->isScrollAnimating());
    // A newer scroll replaces the running one, whose end goes unreported.
    scrollView->setContentOffset({0, 100}, true);
    ASSERT_TRUE(settle([&] { return counter->ended == 1; }));
    EXPECT_EQ(scrollView->contentOffset(), (CGPoint{0, 100}));
    // The content offset is the bounds origin, and scrolling never moves the frame.
    EXPECT_EQ(scrollView->bounds().origin, (CGPoint{0, 100}));
    EXPECT_EQ(scrollView->frame(), (CGRect{0, 0, 375, 667}));

    // Setting the offset without animation stops a running one, unreported.
    scrollView->setContentOffset({0, 400}, true);
    scrollView->setContentOffset({0, 50});
    // With the animation stopped, idle gives any leftover animation work a chance to report. The
    // count must still be 1 afterwards.
    idle();
    EXPECT_EQ(scrollView->contentOffset(), (CGPoint{0, 50}));
    EXPECT_EQ(counter->ended, 1);
    EXPECT_FALSE(scrollView->isScrollAnimating());
}

TEST_F(ScrollViewTest, ADragFollowsTheFingerAlongTheAxesThatScrollAndRestsWithinTheContent) {
    struct Case {
        const char* name;
        CGSize contentSize;
        CGPoint to;
        CGPoint whileDragging;
        CGPoint resting;
        bool bounces = true;
        bool alwaysBounceVertical = false;
        bool scrollEnabled = true;
    };
    // Each drag starts at (100, 400) and passes the threshold at (85, 385).
    const std::vector<Case> cases{
        {"within the content", {375, 2000}, {85, 85}, {0, 300}, {0, 300}},
        {"past the top, at half pace", {375, 2000}, {85, 585}, {0, -100}, {0, 0}},
        {"past the top without bouncing", {375, 2000}, {85, 585}, {0, 0}, {0, 0}, false},
        {"content shorter than the view", {375, 500}, {85, 85}, {0, 0}, {0, 0}},
        {"content shorter, always bouncing", {375, 500}, {85, 85}, {0, 150}, {0, 0}, true, true},
        {"scrolling off", {375, 2000}, {85, 85}, {0, 0}, {0, 0}, true, false, false},
        {"sideways in wide content", {1000, 667}, {-215, 85}, {300, 0}, {300, 0}},
    };
    for (const Case& c : cases) {
        // Each case starts from offset zero with its own settings, so a case never carries over
        // the last case's resting offset.
        scrollView->setContentOffset({});
        scrollView->setContentSize(c.contentSize);
        scrollView->setBounces(c.bounces);
        scrollView->setAlwaysBounceVertical(c.alwaysBounceVertical);
        scrollView->setScrollEnabled(c.scrollEnabled);

        // The finger moves 15 points on each axis before dragging starts. From there, moving to y
        // 85 is 300 points up, which gives offset 300 in content that scrolls. Moving to y 585 is
        // 200 points down, which gives -100 at half pace when bouncing. Short content that always
        // bounces moves 300 at half pace, which gives 150.
        window->touchBegan({100, 400});
        window->touchMoved({85, 385});
        window->touchMoved(c.to);
        EXPECT_EQ(scrollView->contentOffset(), c.whileDragging) << c.name;
        window->touchEnded(c.to);
        // After lifting the finger, the scroll view settles. An offset past the edge animates back
        // to the nearest valid one, such as -100 back to 0.
        EXPECT_TRUE(settle([&] { return !scrollView->isScrollAnimating(); })) << c.name;
        EXPECT_EQ(scrollView->contentOffset(), c.resting) << c.name;
    }
}

// A view that grows, or whose content shrinks with it, keeps its content
// within reach: the offset comes back into range at the next layout.
TEST_F(ScrollViewTest, AResizedViewPullsItsOffsetBackIntoRange) {
    // With 1000 points of content in a 667-point view, 333 is the largest offset, so it stays
    // unchanged.
    scrollView->setContentSize({375, 1000});
    scrollView->setContentOffset({0, 333});
    root->view()->layoutIfNeeded();
    EXPECT_EQ(scrollView->contentOffset(), (CGPoint{0, 333}));

    scrollView->setFrame({0, 0, 375, 800});
    scrollView->setContentSize({375, 900});
    // At 800 tall with 900 of content the largest offset becomes 100, so 333 is pulled back to 100
    // at this layout.
    root->view()->layoutIfNeeded();
    EXPECT_EQ(scrollView->contentOffset(), (CGPoint{0, 100}));

    // An offset set by the app outside the range stays while the size does.
    scrollView->setContentOffset({0, 500});
    root->view()->layoutIfNeeded();
    EXPECT_EQ(scrollView->contentOffset(), (CGPoint{0, 500}));
}
