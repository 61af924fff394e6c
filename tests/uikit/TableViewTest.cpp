/*
 * Tests for UITableView inside a window fixture, driven through one table and one Rows object.
 * Rows is the table's data source and its delegate: it answers row counts and heights from fields
 * the tests change, and it records each cell request, height question and selection. SetUp
 * registers a cell factory that counts the cells it builds, wires in Rows and puts the table in
 * the root view. Each test changes the model, calls reloadAndLayOut, then checks cells, frames,
 * content size, selection, scrolling, drawing or native registration against those records. The
 * last test uses a bare cell and checks accessory layout and the selected background.
 */
#include "platform/foundation/Error.h"
#include "platform/runtime/NativeClass.h"
#include "platform/runtime/NativeObject.h"
#include "platform/uikit/UIKitClasses.h"
#include "platform/uikit/drawing/Renderer.h"
#include "platform/uikit/lists/UITableView.h"
#include "platform/uikit/testing/EventSynthesis.h"
#include "tests/uikit/DrawSupport.h"
#include "tests/uikit/WindowFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace vantrel::uikit;
using vantrel::foundation::Error;
using vantrel::foundation::NSIndexPath;
using vantrel::runtime::NativeObject;

namespace {

// The one reuse identifier, used by the factory registered in SetUp and by each dequeue in Rows;
// dequeuing under a key that was never registered throws Error, as the last table test shows.
constexpr const char* kRowKey = "row";

// A list screen as the app writes one: rows from a model, cells dequeued by
// key, and a journal of what the table asked and told.
class Rows : public UITableViewDataSource, public UITableViewDelegate {
public:
    // at() throws std::out_of_range if the table asks about a section past the end of the vector.
    int tableViewNumberOfRowsInSection(UITableView&, int section) override { return sections.at(section); }
    std::optional<int> numberOfSectionsInTableView(UITableView&) override {
        return static_cast<int>(sections.size());
    }
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& table,
                                                                    const NSIndexPath& indexPath) override {
        // Counted on every request, whether the dequeue builds a new cell or reuses an old one;
        // compared with cellsMade, this shows reuse.
        ++cellRequests;
        return table.dequeueReusableCellWithIdentifier(kRowKey, indexPath);
    }
    // Records each index path asked, in order. With no height function it answers nullopt, and the
    // table then uses its own default row height.
    std::optional<CGFloat> tableViewHeightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) override {
        heightsAsked.push_back(indexPath);
        return height ? std::optional(height(indexPath)) : std::nullopt;
    }
    void tableViewDidSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) override {
        selected.push_back(indexPath);
    }

    // One section of 10000 rows by default, enough that building every row would show up in the
    // counts.
    std::vector<int> sections{10000};
    // None: the height question goes unanswered.
    std::function<CGFloat(const NSIndexPath&)> height;
    int cellRequests = 0;
    std::vector<NSIndexPath> heightsAsked;
    std::vector<NSIndexPath> selected;
};

class TableViewTest : public WindowFixture {
protected:
    // The table is 375 by 667. Each cell the factory builds gets a selected background view, so
    // the selection tests can watch whether it is hidden.
    void SetUp() override {
        WindowFixture::SetUp();
        table = std::make_shared<UITableView>(CGRect{0, 0, 375, 667});
        table->registerClassForCellReuseIdentifier(
            [this] {
                ++cellsMade;
                auto cell = std::make_shared<UITableViewCell>();
                cell->setSelectedBackgroundView(std::make_shared<UIView>());
                return cell;
            },
            kRowKey);
        rows = std::make_shared<Rows>();
        // The same Rows object is both data source and delegate, so one journal holds both the
        // questions and the notices.
        table->setDataSource(rows);
        table->setDelegate(rows);
        root->view()->addSubview(table);
    }

    // Cells are requested during the layout pass, not by reloadData alone; the first test expects
    // 16 requests after this helper runs.
    void reloadAndLayOut() {
        table->reloadData();
        table->layoutIfNeeded();
    }

    // A point of the window inside the row's cell.
    CGPoint pointInRow(int row) const {
        // rectForRowAtIndexPath gives the row in the table's content coordinates; converting the
        // midpoint to a null view gives the point the window's touch methods expect.
        CGRect rect = table->rectForRowAtIndexPath(NSIndexPath::forRow(row, 0));
        return table->convertPointToView({rect.midX(), rect.midY()}, nullptr);
    }

    std::shared_ptr<UITableView> table;
    std::shared_ptr<Rows> rows;
    // Incremented by the factory in SetUp, so it counts only cells that were really built, not
    // cells that were reused.
    int cellsMade = 0;
};

} // namespace

// Rows of the default 44 points: 10000 rows give a content height of 440000, and the last visible
// row, row 15, starts at 15 * 44 = 660.
TEST_F(TableViewTest, BuildsOnlyTheVisibleRowsOfTenThousandAndReusesThemWhenScrolled) {
    reloadAndLayOut();
    // 667 points of 44-point rows: rows 0 to 15, the last one cut.
    EXPECT_EQ(rows->cellRequests, 16);
    EXPECT_EQ(cellsMade, 16);
    ASSERT_EQ(table->visibleCells().size(), 16u);
    EXPECT_EQ(table->visibleCells().front(), table->cellForRowAtIndexPath(NSIndexPath::forRow(0, 0)));
    EXPECT_EQ(table->visibleCells().back()->frame(), (CGRect{0, 660, 375, 44}));
    EXPECT_EQ(table->cellForRowAtIndexPath(NSIndexPath::forRow(16, 0)), nullptr);
    EXPECT_EQ(table->contentSize(), (CGSize{375, 440000}));

    // Offset 220000 shows rows 5000 to 5015: 16 new requests bring the total to 32, while the 16
    // cells that scrolled off are reused, so none are built.
    table->setContentOffset({0, 5000 * 44});
    table->layoutIfNeeded();
    EXPECT_EQ(rows->cellRequests, 32);
    EXPECT_EQ(cellsMade, 16) << "the cells that left the screen serve the new rows";
    EXPECT_EQ(table->cellForRowAtIndexPath(NSIndexPath::forRow(0, 0)), nullptr);
    auto cell = table->cellForRowAtIndexPath(NSIndexPath::forRow(5000, 0));
    ASSERT_NE(cell, nullptr);
    // Cell frames stay in content coordinates: row 5000 sits at 5000 * 44 = 220000, not at the top
    // of the screen.
    EXPECT_EQ(cell->frame(), (CGRect{0, 220000, 375, 44}));

    // One row further: one row leaves, one comes, nothing else is asked.
    table->setContentOffset({0, 5001 * 44});
    table->layoutIfNeeded();
    EXPECT_EQ(rows->cellRequests, 33);
    EXPECT_EQ(cellsMade, 16);
    EXPECT_EQ(table->visibleCells().size(), 16u);
}

TEST_F(TableViewTest, AsksEveryRowHeightAtEachReloadAndStacksTheRowsByThem) {
    // The empty middle section is skipped in the heights asked and has no rows on screen. Heights
    // come from 20 + row * 10 + section, so section 0 gives 20, 30 and 40, and section 2 gives 22
    // and 32.
    rows->sections = {3, 0, 2};
    rows->height = [](const NSIndexPath& indexPath) { return 20.0 + indexPath.row() * 10 + indexPath.section(); };
    reloadAndLayOut();
    std::vector<NSIndexPath> everyRow{NSIndexPath::forRow(0, 0), NSIndexPath::forRow(1, 0), NSIndexPath::forRow(2, 0),
                                      NSIndexPath::forRow(0, 2), NSIndexPath::forRow(1, 2)};
    EXPECT_EQ(rows->heightsAsked, everyRow);
    // 20 + 30 + 40 above the last section, whose rows are 22 and 32 high.
    EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath::forRow(1, 2)), (CGRect{0, 112, 375, 32}));
    // 90 for section 0, plus 22 and 32 for section 2, gives 144.
    EXPECT_EQ(table->contentSize().height, 144);
    EXPECT_EQ(table->visibleCells().size(), 5u);

    // Nothing is remembered: new answers give new rows at the next reload.
    rows->heightsAsked.clear();
    rows->height = [](const NSIndexPath&) { return 100.0; };
    reloadAndLayOut();
    EXPECT_EQ(rows->heightsAsked, everyRow);
    // With every row 100 high, row (1, 2) is the fifth row overall, so it starts at 4 * 100 = 400.
    EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath::forRow(1, 2)), (CGRect{0, 400, 375, 100}));

    // Unanswered, each row takes the table's row height.
    rows->height = nullptr;
    reloadAndLayOut();
    EXPECT_EQ(table->contentSize().height, 5 * UITableView::kDefaultRowHeight);
    EXPECT_EQ(table->numberOfRowsInSection(1), 0);
    // Section 1 has no row 0, so asking for its rect throws Error instead of returning an empty
    // rect.
    EXPECT_THROW(table->rectForRowAtIndexPath(NSIndexPath::forRow(0, 1)), Error);
}

TEST_F(TableViewTest, TapSelectsTheRowTellsTheDelegateAndKeepsTheHighlightUntilTheReload) {
    reloadAndLayOut();
    auto second = table->cellForRowAtIndexPath(NSIndexPath::forRow(2, 0));
    auto third = table->cellForRowAtIndexPath(NSIndexPath::forRow(3, 0));

    // The highlight and the selected background appear as soon as the touch begins, before the
    // touch ends and the delegate is told.
    window->touchBegan(pointInRow(2));
    EXPECT_TRUE(second->isHighlighted());
    EXPECT_FALSE(second->selectedBackgroundView()->isHidden());
    // touchEnded returns true when the touch was handled; here it completes a tap that selects row
    // 2.
    EXPECT_TRUE(window->touchEnded(pointInRow(2)));
    EXPECT_EQ(rows->selected, std::vector{NSIndexPath::forRow(2, 0)});
    EXPECT_TRUE(second->isSelected());
    EXPECT_FALSE(second->selectedBackgroundView()->isHidden());

    // One row at a time.
    EXPECT_TRUE(tapAt(*window, pointInRow(3)));
    EXPECT_FALSE(second->isSelected());
    EXPECT_TRUE(second->selectedBackgroundView()->isHidden());
    EXPECT_TRUE(third->isSelected());
    EXPECT_EQ(table->indexPathForSelectedRow(), NSIndexPath::forRow(3, 0));

    // Layout passes keep it; the reload ends it.
    table->setNeedsLayout();
    table->layoutIfNeeded();
    EXPECT_TRUE(third->isSelected());
    reloadAndLayOut();
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
    for (const auto& cell : table->visibleCells()) {
        EXPECT_FALSE(cell->isSelected());
        EXPECT_TRUE(cell->selectedBackgroundView()->isHidden());
    }
    // Only the two taps reached the delegate; the reload clears the selection without a delegate
    // call.
    EXPECT_EQ(rows->selected.size(), 2u);
}

TEST_F(TableViewTest, ADragScrollsWithoutSelectingAndSpringsBackFromPastTheTop) {
    reloadAndLayOut();
    auto touched = table->cellForRowAtIndexPath(NSIndexPath::forRow(5, 0));
    window->touchBegan(pointInRow(5));
    EXPECT_TRUE(touched->isHighlighted());
    // The drag starts once the finger has left the threshold, and from there
    // the content follows it.
    window->touchMoved({100, 150});
    EXPECT_FALSE(touched->isHighlighted());
    window->touchMoved({100, 20});
    EXPECT_TRUE(window->touchEnded({100, 20}));
    EXPECT_EQ(table->contentOffset(), (CGPoint{0, 130}));
    EXPECT_TRUE(rows->selected.empty());
    EXPECT_FALSE(touched->isSelected());

    // Pulled 170 points past the top, the content goes half as far, and
    // returns when the finger lifts.
    window->touchBegan({100, 300});
    // Starting at offset 130, moving from 320 to 620 is 300 points down: 130 bring the content
    // back to the top and the other 170 count at half, giving -85.
    window->touchMoved({100, 320});
    window->touchMoved({100, 620});
    EXPECT_EQ(table->contentOffset(), (CGPoint{0, -85}));
    window->touchEnded({100, 620});
    // settle keeps the run loop going until the spring-back animation reaches offset zero.
    EXPECT_TRUE(settle([&] { return table->contentOffset() == CGPoint{}; }));
    EXPECT_TRUE(rows->selected.empty());
}

// Reloading inside viewDidLayoutSubviews must not start a new layout pass each time; the counts
// taken after one idle must stay the same after a second idle.
TEST_F(TableViewTest, AScreenThatReloadsAtEveryLayoutPassSettles) {
    // The menu lists reload their table whenever their root view is laid out.
    struct ListScreen : UIViewController {
        void viewDidLayoutSubviews() override {
            ++passes;
            table->reloadData();
        }
        std::shared_ptr<UITableView> table;
        int passes = 0;
    };
    auto screen = std::make_shared<ListScreen>();
    screen->table = table;
    screen->view()->addSubview(table);
    window->setRootViewController(screen);
    ASSERT_TRUE(settle([&] { return table->visibleCells().size() == 16; }));
    idle();
    int passes = screen->passes;
    int requests = rows->cellRequests;
    idle();
    EXPECT_EQ(screen->passes, passes);
    EXPECT_EQ(rows->cellRequests, requests);
    // Every reload in the loop reused the first 16 cells, so the factory never built more.
    EXPECT_EQ(cellsMade, 16);
}

TEST_F(TableViewTest, DrawsTheRowsShiftedByTheOffsetAndClippedToItsBounds) {
    // A white page with the table as a band 200 points high across it.
    auto page = std::make_shared<UIView>(CGRect{0, 0, 375, 400});
    page->setBackgroundColor(UIColor::whiteColor());
    // The table sits at y 100 in the page, so its content y maps to page y as 100 + y - 22 with
    // this offset.
    table->setFrame({0, 100, 375, 200});
    page->addSubview(table);
    table->setContentOffset({0, 22});
    reloadAndLayOut();
    for (const auto& cell : table->visibleCells()) {
        bool even = table->indexPathForCell(*cell)->row() % 2 == 0;
        // Even rows are red and odd rows blue, so each sampled pixel shows which row covers it.
        cell->setBackgroundColor(even ? UIColor::redColor() : UIColor::colorWithRed(0, 0, 1, 1));
    }

    Snapshot snapshot = Renderer::snapshotView(*page, 1);
    // Row 0 shows its lower half at the top of the band, row 1 below it.
    EXPECT_TRUE(pixelIs(snapshot.pixelAtPoint({10, 110}), 255, 0, 0));
    EXPECT_TRUE(pixelIs(snapshot.pixelAtPoint({10, 130}), 0, 0, 255));
    // Row 5 starts at 220 in the content: 198 in the band, just above its bottom edge.
    EXPECT_TRUE(pixelIs(snapshot.pixelAtPoint({10, 297}), 255, 0, 0));
    EXPECT_TRUE(pixelIs(snapshot.pixelAtPoint({10, 299}), 0, 0, 255));
    // Above and below the band the rows are cut off.
    EXPECT_TRUE(pixelIs(snapshot.pixelAtPoint({10, 90}), 255, 255, 255));
    EXPECT_TRUE(pixelIs(snapshot.pixelAtPoint({10, 310}), 255, 255, 255));
}

TEST_F(TableViewTest, CellsAreMadeFromRegisteredNativeClassesAroundNewNativeObjects) {
    struct NativeRowCell : UITableViewCell {
        explicit NativeRowCell(NativeObject& native) : madeAround(&native) {}
        NativeObject* madeAround;
    };
    // A function-local static runs its initializer once per process, so the class is registered
    // only once even if this test runs again.
    static bool registered = [] {
        UIKitClasses::registry().registerClass(
            vantrel::runtime::NativeClass("ListTest_RowCell", "UITableViewCell")
                .initAroundNative([](NativeObject& native) { return std::make_unique<NativeRowCell>(native); }));
        return true;
    }();
    ASSERT_TRUE(registered);
    // Registering a class name under kRowKey replaces the factory set in SetUp; the cast below
    // checks that dequeued cells are now NativeRowCell.
    table->registerClassForCellReuseIdentifier("ListTest_RowCell", kRowKey);
    rows->sections = {2};
    reloadAndLayOut();

    auto cell = std::dynamic_pointer_cast<NativeRowCell>(table->cellForRowAtIndexPath(NSIndexPath::forRow(1, 0)));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->reuseIdentifier(), kRowKey);
    // The cell was built by the native class's initAroundNative, so the native object looked up
    // for the cell is the one passed to its constructor.
    EXPECT_EQ(NativeObject::of(*cell), cell->madeAround);
    EXPECT_EQ(cell->madeAround->nativeClass().name(), "ListTest_RowCell");

    // Registering an unknown class name throws Error, so "other" stays unregistered and the
    // dequeue below throws too.
    EXPECT_THROW(table->registerClassForCellReuseIdentifier("ListTest_NoSuchCell", "other"), Error);
    EXPECT_NO_THROW(table->registerClassForHeaderFooterViewReuseIdentifier("UITableViewHeaderFooterView", "header"));
    EXPECT_THROW(table->registerClassForHeaderFooterViewReuseIdentifier("ListTest_NoSuchHeader", "header"), Error);
    EXPECT_THROW(table->dequeueReusableCellWithIdentifier("other", NSIndexPath::forRow(0, 0)), Error);
}

TEST(TableViewCellTest, AccessoryAtTheRightEdgeAndSelectedBackgroundBehindTheContent) {
    auto cell = std::make_shared<UITableViewCell>();
    cell->setFrame({0, 0, 375, 60});
    auto chevron = std::make_shared<UIView>(CGRect{0, 0, 10, 10});
    cell->setAccessoryView(chevron);
    cell->layoutIfNeeded();
    // The 10-point accessory is centred vertically, (60 - 10) / 2 = 25, and ends 15 points before
    // the right edge, at 350 + 10 = 360.
    EXPECT_EQ(chevron->frame(), (CGRect{350, 25, 10, 10}));
    // The content view ends where the accessory begins, at x 350.
    EXPECT_EQ(cell->contentView()->frame(), (CGRect{0, 0, 350, 60}));

    // A new accessory replaces the old one in the cell; none gives the
    // content the whole width.
    auto replacement = std::make_shared<UIView>(CGRect{0, 0, 10, 10});
    cell->setAccessoryView(replacement);
    // Setting a new accessory removes the old one from the cell.
    EXPECT_EQ(chevron->superview(), nullptr);
    cell->setAccessoryView(nullptr);
    cell->layoutIfNeeded();
    EXPECT_EQ(replacement->superview(), nullptr);
    EXPECT_EQ(cell->contentView()->frame(), (CGRect{0, 0, 375, 60}));

    auto background = std::make_shared<UIView>();
    cell->setSelectedBackgroundView(background);
    cell->layoutIfNeeded();
    // The selected background is the cell's first subview, so it draws behind the content view,
    // and it fills the cell's bounds.
    EXPECT_EQ(cell->subviews().front(), background);
    EXPECT_EQ(background->frame(), cell->bounds());
    struct Case {
        bool selected;
        bool highlighted;
        bool shown;
    };
    // The background shows when the cell is selected or highlighted, and is hidden only when it is
    // neither.
    for (const Case& c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true}}) {
        cell->setSelected(c.selected);
        cell->setHighlighted(c.highlighted);
        EXPECT_EQ(!background->isHidden(), c.shown) << c.selected << c.highlighted;
    }
    cell->setSelected(true);
    // prepareForReuse clears the selection and hides the background, so a reused cell does not
    // carry an old selection to a new row.
    cell->prepareForReuse();
    EXPECT_FALSE(cell->isSelected());
    EXPECT_TRUE(background->isHidden());
}
