#include "platform/foundation/Error.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/lists/UICollectionView.h"
#include "platform/uikit/lists/UICollectionViewDelegateFlowLayout.h"
#include "platform/uikit/lists/UICollectionViewFlowLayout.h"
#include "platform/uikit/testing/EventSynthesis.h"
#include "tests/uikit/WindowFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace vantrel::uikit;
using vantrel::foundation::Error;
using vantrel::foundation::NSIndexPath;
using vantrel::foundation::RunLoop;

namespace {

constexpr const char* kTabKey = "tab";

// A tab strip as the app writes one: one section of items whose widths come
// from the model, and a journal of what the view asked and told.
class Tabs : public UICollectionViewDataSource, public UICollectionViewDelegateFlowLayout {
public:
    int collectionViewNumberOfItemsInSection(UICollectionView&, int) override {
        return static_cast<int>(widths.size());
    }
    std::shared_ptr<UICollectionViewCell> collectionViewCellForItemAtIndexPath(UICollectionView& view,
                                                                              const NSIndexPath& indexPath) override {
        cellsAsked.push_back(indexPath);
        return view.dequeueReusableCellWithReuseIdentifier(kTabKey, indexPath);
    }
    std::optional<CGSize> collectionViewLayoutSizeForItemAtIndexPath(UICollectionView&, UICollectionViewLayout&,
                                                                     const NSIndexPath& indexPath) override {
        ++sizesAsked;
        if (widths[indexPath.item()] <= 0) {
            return std::nullopt;
        }
        return CGSize{widths[indexPath.item()], 32};
    }
    void collectionViewDidSelectItemAtIndexPath(UICollectionView& view, const NSIndexPath& indexPath) override {
        auto cell = view.cellForItemAtIndexPath(indexPath);
        selected.push_back({indexPath, cell && cell->isSelected()});
    }
    void scrollViewDidEndScrollingAnimation(UIScrollView&) override { ++scrollsEnded; }

    struct Selection {
        NSIndexPath indexPath;
        bool cellWasSelected;
        bool operator==(const Selection&) const = default;
    };

    // Not answered for an item of width 0 or less.
    std::vector<CGFloat> widths;
    std::vector<NSIndexPath> cellsAsked;
    int sizesAsked = 0;
    std::vector<Selection> selected;
    int scrollsEnded = 0;
};

std::shared_ptr<UICollectionView> makeStrip(CGRect frame, UICollectionViewScrollDirection direction,
                                            const std::shared_ptr<Tabs>& tabs) {
    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->setScrollDirection(direction);
    auto view = std::make_shared<UICollectionView>(frame, layout);
    view->registerClassForCellWithReuseIdentifier([] { return std::make_shared<UICollectionViewCell>(); }, kTabKey);
    view->setDataSource(tabs);
    view->setDelegate(tabs);
    return view;
}

std::vector<CGRect> framesOf(const std::vector<std::shared_ptr<UICollectionViewCell>>& cells) {
    std::vector<CGRect> frames;
    for (const auto& cell : cells) {
        frames.push_back(cell->frame());
    }
    return frames;
}

// Ten tabs of 100 points, 10 apart, in a strip 375 wide and 50 high under
// the top of the window.
class CollectionViewTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        tabs = std::make_shared<Tabs>();
        tabs->widths.assign(10, 100);
        strip = makeStrip({0, 100, 375, 50}, UICollectionViewScrollDirection::Horizontal, tabs);
        root->view()->addSubview(strip);
        strip->layoutIfNeeded();
    }

    CGPoint centreOf(int item) const {
        CGRect frame = strip->cellForItemAtIndexPath(NSIndexPath::forItem(item, 0))->frame();
        return strip->convertPointToView(frame.center(), nullptr);
    }

    std::shared_ptr<Tabs> tabs;
    std::shared_ptr<UICollectionView> strip;
};

} // namespace

TEST(FlowLayoutTest, PlacesItemsInLinesWithTheDefaultSpacingAndNoInsets) {
    struct Case {
        const char* name;
        UICollectionViewScrollDirection direction;
        CGRect frame;
        std::vector<CGFloat> widths;
        std::vector<CGRect> expected;
        CGSize contentSize;
    };
    const std::vector<Case> cases{
        // 50-point squares when unanswered; a row of several items spreads
        // them from edge to edge and centres each in the row's height; a row
        // of one item is centred.
        {"vertical",
         UICollectionViewScrollDirection::Vertical,
         {0, 0, 170, 400},
         {0, 0, 0, 0, 100, 0},
         {{0, 0, 50, 50}, {60, 0, 50, 50}, {120, 0, 50, 50}, {0, 60, 50, 50}, {70, 69, 100, 32}, {60, 120, 50, 50}},
         {170, 170}},
        {"vertical, wider than the view",
         UICollectionViewScrollDirection::Vertical,
         {0, 0, 170, 400},
         {200, 0, 0},
         {{-15, 0, 200, 32}, {0, 42, 50, 50}, {120, 42, 50, 50}},
         {170, 92}},
        // The strip: one tab a column, centred in the strip's height.
        {"horizontal",
         UICollectionViewScrollDirection::Horizontal,
         {0, 0, 375, 50},
         {100, 80.5, 0},
         {{0, 9, 100, 32}, {110, 9, 80.5, 32}, {200.5, 0, 50, 50}},
         {250.5, 50}},
    };
    for (const Case& c : cases) {
        auto tabs = std::make_shared<Tabs>();
        tabs->widths = c.widths;
        auto view = makeStrip(c.frame, c.direction, tabs);
        view->layoutIfNeeded();
        EXPECT_EQ(framesOf(view->visibleCells()), c.expected) << c.name;
        EXPECT_EQ(view->contentSize(), c.contentSize) << c.name;
    }
}

TEST_F(CollectionViewTest, AnItemOffScreenHasNoCellUntilACentredScrollBringsItAndReportsItsEnd) {
    // Items 0 to 3 meet the strip's 375 points; the rest have no cell.
    ASSERT_EQ(strip->visibleCells().size(), 4u);
    EXPECT_EQ(strip->cellForItemAtIndexPath(NSIndexPath::forItem(5, 0)), nullptr);
    EXPECT_EQ(tabs->cellsAsked.size(), 4u);

    // The content moves through the animation; right after the call the
    // item is still off screen, also for a layout pass called directly.
    strip->scrollToItemAtIndexPath(NSIndexPath::forItem(5, 0), UICollectionViewScrollPosition::CenteredHorizontally,
                                   true);
    strip->layoutSubviews();
    EXPECT_EQ(strip->cellForItemAtIndexPath(NSIndexPath::forItem(5, 0)), nullptr);
    EXPECT_EQ(tabs->scrollsEnded, 0);

    ASSERT_TRUE(settle([&] { return tabs->scrollsEnded == 1; }));
    // Item 5 spans 550 to 650: its centre, 600, at the strip's centre.
    EXPECT_EQ(strip->contentOffset(), (CGPoint{412.5, 0}));
    strip->layoutSubviews();
    auto cell = strip->cellForItemAtIndexPath(NSIndexPath::forItem(5, 0));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(strip->convertPointToView(cell->frame().center(), nullptr).x, 187.5);
    // Items 3 to 7 meet 412.5...787.5, in index order.
    std::vector<std::shared_ptr<UICollectionViewCell>> expected;
    for (int item = 3; item <= 7; ++item) {
        expected.push_back(strip->cellForItemAtIndexPath(NSIndexPath::forItem(item, 0)));
    }
    EXPECT_EQ(strip->visibleCells(), expected);
    EXPECT_EQ(strip->cellForItemAtIndexPath(NSIndexPath::forItem(0, 0)), nullptr);

    // An animated scroll that has nowhere to go still reports its end; one
    // without animation reports nothing. Centring is kept within the content.
    strip->scrollToItemAtIndexPath(NSIndexPath::forItem(5, 0), UICollectionViewScrollPosition::CenteredHorizontally,
                                   true);
    ASSERT_TRUE(settle([&] { return tabs->scrollsEnded == 2; }));
    strip->scrollToItemAtIndexPath(NSIndexPath::forItem(9, 0), UICollectionViewScrollPosition::CenteredHorizontally,
                                   false);
    EXPECT_EQ(strip->contentOffset(), (CGPoint{1090 - 375, 0}));
    idle();
    EXPECT_EQ(tabs->scrollsEnded, 2);
    EXPECT_THROW(strip->scrollToItemAtIndexPath(NSIndexPath::forItem(10, 0),
                                                UICollectionViewScrollPosition::CenteredHorizontally, true),
                 Error);
}

TEST_F(CollectionViewTest, ABatchDeleteCompletesAfterTheAnimationAndTheLayoutAsksForSizesAgain) {
    tabs->widths.resize(3);
    strip->reloadData();
    strip->layoutIfNeeded();
    strip->selectItemAtIndexPath(NSIndexPath::forItem(2, 0), false, UICollectionViewScrollPosition::None);
    auto third = strip->cellForItemAtIndexPath(NSIndexPath::forItem(2, 0));
    int sizesBefore = tabs->sizesAsked;

    std::optional<bool> finished;
    tabs->widths.erase(tabs->widths.begin() + 1);
    strip->performBatchUpdates([&] { strip->deleteItemsAtIndexPaths({NSIndexPath::forItem(1, 0)}); },
                               [&](bool done) { finished = done; });
    EXPECT_EQ(finished, std::nullopt) << "the completion waits for the animation";
    // Laid out at once with sizes asked again; the last tab keeps its cell and
    // its selection at its new index.
    EXPECT_EQ(tabs->sizesAsked, sizesBefore + 2);
    EXPECT_EQ(strip->visibleCells().size(), 2u);
    EXPECT_EQ(strip->cellForItemAtIndexPath(NSIndexPath::forItem(1, 0)), third);
    EXPECT_EQ(third->frame(), (CGRect{110, 9, 100, 32}));
    EXPECT_TRUE(third->isSelected());
    EXPECT_EQ(strip->indexPathsForSelectedItems(), std::vector{NSIndexPath::forItem(1, 0)});
    ASSERT_TRUE(settle([&] { return finished.has_value(); }));
    EXPECT_TRUE(*finished);

    // An empty batch asks for the sizes again; an insertion after the model's
    // append asks for the new item's cell.
    strip->performBatchUpdates({}, {});
    EXPECT_EQ(tabs->sizesAsked, sizesBefore + 4);
    tabs->widths.push_back(100);
    tabs->cellsAsked.clear();
    strip->insertItemsAtIndexPaths({NSIndexPath::forItem(2, 0)});
    EXPECT_EQ(tabs->cellsAsked, std::vector{NSIndexPath::forItem(2, 0)});
    EXPECT_EQ(strip->numberOfItemsInSection(0), 3);

    // Told of a deletion the model has not made, the view reloads and raises.
    EXPECT_THROW(strip->deleteItemsAtIndexPaths({NSIndexPath::forItem(0, 0)}), Error);
    EXPECT_EQ(strip->numberOfItemsInSection(0), 3);
    EXPECT_TRUE(strip->indexPathsForSelectedItems().empty());
}

TEST_F(CollectionViewTest, ATapMarksTheCellSelectedBeforeTheDelegateIsTold) {
    strip->selectItemAtIndexPath(NSIndexPath::forItem(0, 0), false, UICollectionViewScrollPosition::None);
    auto first = strip->cellForItemAtIndexPath(NSIndexPath::forItem(0, 0));
    EXPECT_TRUE(first->isSelected());
    EXPECT_TRUE(tabs->selected.empty()) << "a programmatic selection is not reported";

    EXPECT_TRUE(tapAt(*window, centreOf(2)));
    EXPECT_EQ(tabs->selected, (std::vector<Tabs::Selection>{{NSIndexPath::forItem(2, 0), true}}));
    EXPECT_FALSE(first->isSelected());
    EXPECT_EQ(strip->indexPathsForSelectedItems(), std::vector{NSIndexPath::forItem(2, 0)});
    // Between the tabs there is nothing to select.
    EXPECT_FALSE(tapAt(*window, {105, 125}));
    EXPECT_EQ(tabs->selected.size(), 1u);

    // Selecting with a scroll position centres the item, animated.
    strip->selectItemAtIndexPath(NSIndexPath::forItem(6, 0), true,
                                 UICollectionViewScrollPosition::CenteredHorizontally);
    ASSERT_TRUE(settle([&] { return tabs->scrollsEnded == 1; }));
    strip->layoutSubviews();
    EXPECT_TRUE(strip->cellForItemAtIndexPath(NSIndexPath::forItem(6, 0))->isSelected());
    EXPECT_EQ(strip->contentOffset(), (CGPoint{660 + 50 - 187.5, 0}));
}
