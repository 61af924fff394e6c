#include "platform/foundation/Error.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/UIWindow.h"
#include "platform/uikit/input/UITapGestureRecognizer.h"
#include "platform/uikit/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace vantrel::uikit;
using vantrel::foundation::Error;
using vantrel::foundation::RunLoop;
using namespace std::chrono_literals;

namespace {

std::shared_ptr<UIView> viewAt(CGFloat x, CGFloat y, CGFloat width, CGFloat height) {
    return std::make_shared<UIView>(CGRect{x, y, width, height});
}

// A view that shows something, so it takes the touches on it.
std::shared_ptr<UIView> drawnAt(CGFloat x, CGFloat y, CGFloat width, CGFloat height) {
    auto view = viewAt(x, y, width, height);
    view->setBackgroundColor(UIColor::whiteColor());
    return view;
}

// Writes its name to a shared journal each time it is laid out.
class JournalView : public UIView {
public:
    JournalView(std::string name, std::vector<std::string>& journal) : name_(std::move(name)), journal_(journal) {}
    void layoutSubviews() override { journal_.push_back(name_); }

private:
    std::string name_;
    std::vector<std::string>& journal_;
};

} // namespace

TEST(ViewTest, HierarchyAppendsOnTopMovesAndDetaches) {
    auto first = std::make_shared<UIView>();
    auto second = std::make_shared<UIView>();
    auto child = std::make_shared<UIView>();
    auto sibling = std::make_shared<UIView>();

    first->addSubview(child);
    first->addSubview(sibling);
    EXPECT_EQ(first->subviews(), (std::vector<std::shared_ptr<UIView>>{child, sibling}));
    EXPECT_EQ(child->superview(), first.get());

    // Re-adding to the same superview brings it to the top.
    first->addSubview(child);
    EXPECT_EQ(first->subviews(), (std::vector<std::shared_ptr<UIView>>{sibling, child}));

    second->addSubview(child);
    EXPECT_EQ(first->subviews(), (std::vector<std::shared_ptr<UIView>>{sibling}));
    EXPECT_EQ(second->subviews(), (std::vector<std::shared_ptr<UIView>>{child}));
    EXPECT_EQ(child->superview(), second.get());

    child->removeFromSuperview();
    EXPECT_EQ(child->superview(), nullptr);
    EXPECT_TRUE(second->subviews().empty());

    // A view the tree alone kept survives being taken out of it while in use.
    std::weak_ptr<UIView> weakOnly;
    {
        auto onlyInTree = std::make_shared<UIView>();
        weakOnly = onlyInTree;
        first->addSubview(std::move(onlyInTree));
    }
    first->subviews().back()->removeFromSuperview();
    EXPECT_TRUE(weakOnly.expired());

    sibling->addSubview(second);
    EXPECT_THROW(second->addSubview(first), Error);
    EXPECT_THROW(second->addSubview(second), Error);
}

TEST(ViewTest, FrameBoundsAndPointConversion) {
    auto view = viewAt(10, 20, 100, 50);
    EXPECT_EQ(view->bounds(), (CGRect{0, 0, 100, 50}));

    view->setFrame({5, 5, 200, 80});
    EXPECT_EQ(view->bounds(), (CGRect{0, 0, 200, 80}));

    // A new bounds size keeps the centre (105, 45); the bounds origin shifts the content.
    view->setBounds({0, 30, 100, 40});
    EXPECT_EQ(view->frame(), (CGRect{55, 25, 100, 40}));
    EXPECT_EQ(view->bounds(), (CGRect{0, 30, 100, 40}));
    // A new origin alone leaves the frame exactly where it is, even where
    // going through the centre would not (0.1 + 0.35 - 0.35 != 0.1).
    auto scrolled = viewAt(0.1, 0, 0.7, 10);
    scrolled->setBounds({0, 30, 0.7, 10});
    EXPECT_EQ(scrolled->frame(), (CGRect{0.1, 0, 0.7, 10}));

    auto root = viewAt(0, 0, 400, 400);
    auto inner = viewAt(7, 3, 20, 20);
    root->addSubview(view);
    view->addSubview(inner);
    // inner's (1, 1) is view's (8, 4), which shows 30 points further down: root (63, -1).
    EXPECT_EQ(inner->convertPointToView({1, 1}, root.get()), (CGPoint{63, -1}));
    EXPECT_EQ(inner->convertPointToView({1, 1}, nullptr), (CGPoint{63, -1}));
    EXPECT_EQ(root->convertPointToView({63, -1}, inner.get()), (CGPoint{1, 1}));
    EXPECT_EQ(inner->convertPointFromView({63, -1}, root.get()), (CGPoint{1, 1}));
    EXPECT_EQ(inner->convertRectToView({1, 1, 5, 6}, nullptr), (CGRect{63, -1, 5, 6}));

    auto stranger = viewAt(0, 0, 10, 10);
    EXPECT_THROW(inner->convertPointToView({0, 0}, stranger.get()), Error);
}

TEST(ViewTest, HitTestingFindsTheTopmostViewThatTakesTouches) {
    struct Case {
        const char* name;
        void (*change)(UIView& top);
        bool topIsHit;
    };
    const Case cases[] = {
        {"plain", [](UIView&) {}, true},
        {"hidden", [](UIView& top) { top.setHidden(true); }, false},
        {"nearly transparent", [](UIView& top) { top.setAlpha(0.009); }, false},
        {"faint but visible", [](UIView& top) { top.setAlpha(0.01); }, true},
        {"not interactive", [](UIView& top) { top.setUserInteractionEnabled(false); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto root = drawnAt(0, 0, 100, 100);
        auto bottom = drawnAt(0, 0, 50, 50);
        auto top = drawnAt(10, 10, 30, 30);
        auto topChild = drawnAt(0, 0, 5, 5);
        root->addSubview(bottom);
        root->addSubview(top);
        top->addSubview(topChild);
        c.change(*top);

        EXPECT_EQ(root->hitTest({20, 20}), c.topIsHit ? top.get() : bottom.get());
        // The child goes with its parent.
        EXPECT_EQ(root->hitTest({12, 12}), c.topIsHit ? topChild.get() : bottom.get());
        // The right and bottom edges are outside.
        EXPECT_EQ(root->hitTest({50, 45}), root.get());
        EXPECT_EQ(root->hitTest({100, 5}), nullptr);
    }

    // A subview sticking out of its superview is reached where it is drawn:
    // outside the superview unless that clips.
    auto root = drawnAt(0, 0, 100, 100);
    auto holder = drawnAt(0, 0, 10, 10);
    auto overhang = drawnAt(0, 0, 50, 50);
    root->addSubview(holder);
    holder->addSubview(overhang);
    EXPECT_EQ(root->hitTest({30, 30}), overhang.get());
    holder->setClipsToBounds(true);
    EXPECT_EQ(root->hitTest({30, 30}), root.get());
    EXPECT_EQ(root->hitTest({5, 5}), overhang.get());
}

// A container that shows nothing lies in front of others without covering
// them (a closed side menu over the pages): only what it holds takes touches.
TEST(ViewTest, AnEmptyContainerLetsTouchesThroughToWhatLiesBehind) {
    auto root = drawnAt(0, 0, 100, 100);
    auto behind = drawnAt(0, 0, 100, 100);
    auto container = viewAt(0, 0, 80, 80);
    auto held = drawnAt(0, 0, 10, 10);
    root->addSubview(behind);
    root->addSubview(container);
    container->addSubview(held);
    EXPECT_EQ(root->hitTest({50, 50}), behind.get());
    EXPECT_EQ(root->hitTest({5, 5}), held.get());

    struct Case {
        const char* name;
        void (*change)(UIView& container);
    };
    const Case covering[] = {
        {"background", [](UIView& view) { view.setBackgroundColor(UIColor::redColor()); }},
        {"border", [](UIView& view) { view.layer().setBorderWidth(1); }},
        {"tap action", [](UIView& view) { view.setOnTap([] {}); }},
        {"recogniser", [](UIView& view) { view.addGestureRecognizer(std::make_shared<UITapGestureRecognizer>()); }},
    };
    for (const auto& c : covering) {
        auto covers = viewAt(0, 0, 80, 80);
        root->addSubview(covers);
        c.change(*covers);
        EXPECT_EQ(root->hitTest({50, 50}), covers.get()) << c.name;
        covers->removeFromSuperview();
    }
    container->setBackgroundColor(UIColor::clearColor());
    EXPECT_EQ(root->hitTest({50, 50}), behind.get()) << "a clear background shows nothing";
}

// The area a host of native content takes input in is the hit test's own
// answer: at every point of a tree with each kind of view that lets touches
// through or keeps them, the point lies in the target's area exactly when
// the hit test lands on the target or inside it.
TEST(ViewTest, TheTouchAreaOfAViewIsWhereHitTestingLandsOnIt) {
    auto root = drawnAt(0, 0, 100, 100);
    auto page = drawnAt(10, 10, 80, 80);
    auto inPage = drawnAt(60, 60, 10, 10);
    page->addSubview(inPage);
    root->addSubview(page);
    auto emptyContainer = viewAt(0, 0, 50, 100);
    emptyContainer->addSubview(drawnAt(0, 0, 20, 20));
    root->addSubview(emptyContainer);
    // Scrolled, not clipping, with a subview drawn beyond its bounds.
    auto overflowing = viewAt(40, 40, 10, 10);
    overflowing->setBounds({5, 0, 10, 10});
    overflowing->addSubview(drawnAt(5, 5, 30, 8));
    root->addSubview(overflowing);
    auto clipping = viewAt(70, 10, 10, 10);
    clipping->setClipsToBounds(true);
    clipping->addSubview(drawnAt(0, 0, 30, 30));
    root->addSubview(clipping);
    auto hidden = drawnAt(20, 70, 20, 20);
    hidden->setHidden(true);
    root->addSubview(hidden);
    auto transparent = drawnAt(20, 40, 10, 10);
    transparent->setAlpha(0);
    root->addSubview(transparent);
    auto untouchable = drawnAt(75, 75, 10, 10);
    untouchable->setUserInteractionEnabled(false);
    root->addSubview(untouchable);

    auto area = root->touchAreaOf(*page);
    for (CGFloat y = -4.5; y < 104; y += 1) {
        for (CGFloat x = -4.5; x < 104; x += 1) {
            UIView* hit = root->hitTest({x, y});
            bool landsOnPage = hit && hit->isDescendantOfView(page.get());
            bool inArea = std::any_of(area.begin(), area.end(), [&](const CGRect& part) { return part.contains({x, y}); });
            ASSERT_EQ(inArea, landsOnPage) << "at (" << x << ", " << y << ")";
        }
    }
    // The views that let touches through left the page those points.
    auto reaches = [&](CGPoint point) {
        return std::any_of(area.begin(), area.end(), [&](const CGRect& part) { return part.contains(point); });
    };
    EXPECT_TRUE(reaches({30, 30})) << "under an empty container";
    EXPECT_TRUE(reaches({25, 45})) << "under a transparent view";
    EXPECT_TRUE(reaches({80, 80})) << "under a view that takes no touches";
    EXPECT_FALSE(reaches({15, 15})) << "under a drawn view inside an empty container";
    EXPECT_FALSE(reaches({60, 47})) << "under a subview drawn beyond its superview";
    EXPECT_TRUE(reaches({85, 25})) << "beside a clipped subview";
}



TEST(ViewTest, TintIsInheritedUntilAViewSetsItsOwn) {
    auto root = std::make_shared<UIView>();
    auto middle = std::make_shared<UIView>();
    auto leaf = std::make_shared<UIView>();
    root->addSubview(middle);
    middle->addSubview(leaf);
    UIColor systemTint = leaf->tintColor();

    root->setTintColor(UIColor::redColor());
    EXPECT_EQ(leaf->tintColor(), UIColor::redColor());
    middle->setTintColor(UIColor::colorWithRed(0.1, 0.2, 0.3, 1));
    EXPECT_EQ(leaf->tintColor(), UIColor::colorWithRed(0.1, 0.2, 0.3, 1));
    EXPECT_EQ(root->tintColor(), UIColor::redColor());

    leaf->removeFromSuperview();
    EXPECT_EQ(leaf->tintColor(), systemTint);
    middle->setTintColor(std::nullopt);
    EXPECT_EQ(middle->tintColor(), UIColor::redColor());
}

TEST(ViewTest, LayoutPassRunsTopDownForViewsThatNeedIt) {
    std::vector<std::string> journal;
    auto window = std::make_shared<UIWindow>(CGRect{0, 0, 320, 480});
    auto parent = std::make_shared<JournalView>("parent", journal);
    auto child = std::make_shared<JournalView>("child", journal);
    auto other = std::make_shared<JournalView>("other", journal);
    parent->addSubview(child);
    window->addSubview(parent);
    window->addSubview(other);

    // New views are laid out by the pass the window schedules, not at once.
    EXPECT_TRUE(journal.empty());
    ASSERT_TRUE(RunLoop::runUntil([&] { return journal.size() == 3; }, 2s));
    EXPECT_EQ(journal, (std::vector<std::string>{"parent", "child", "other"}));

    journal.clear();
    child->setNeedsLayout();
    other->setFrame({0, 0, 10, 10});
    parent->setFrame(parent->frame());  // same size: nothing to lay out
    ASSERT_TRUE(RunLoop::runUntil([&] { return journal.size() == 2; }, 2s));
    EXPECT_EQ(journal, (std::vector<std::string>{"child", "other"}));

    // Outside a window only layoutIfNeeded lays out, and an ancestor that
    // needs layout goes first.
    journal.clear();
    parent->removeFromSuperview();
    parent->setNeedsLayout();
    child->setNeedsLayout();
    RunLoop::drain();
    EXPECT_TRUE(journal.empty());
    child->layoutIfNeeded();
    EXPECT_EQ(journal, (std::vector<std::string>{"parent", "child"}));
    child->layoutIfNeeded();
    EXPECT_EQ(journal.size(), 2u);
}

TEST(ViewTest, AnimationValuesAreFinalAtOnceAndCompletionComesAfterTheDuration) {
    auto view = viewAt(0, 0, 10, 10);
    bool finished = false;
    UIView::animateWithDuration(
        0.3, [&] { view->setAlpha(0.25); }, [&](bool done) { finished = done; });
    EXPECT_EQ(view->alpha(), 0.25);
    EXPECT_FALSE(finished);
    RunLoop::runUntil([] { return false; }, 100ms);
    EXPECT_FALSE(finished);
    ASSERT_TRUE(RunLoop::runUntil([&] { return finished; }, 2s));

    finished = false;
    {
        TestEnvironment immediately;
        UIView::animateWithDuration(10, [&] { view->setAlpha(2); }, [&](bool done) { finished = done; });
    }
    EXPECT_EQ(view->alpha(), 1);
    EXPECT_FALSE(finished);
    EXPECT_TRUE(RunLoop::runUntil([&] { return finished; }, 2s));
}
