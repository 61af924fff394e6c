/*
 * Renders whole screens (a table, a horizontal tab strip and an alert) in a window from the
 * fixture, drives them with synthesized taps, and checks colours and ink in the snapshot of the
 * key window. Each test builds its views under the fixture's root controller, lays them out, taps,
 * snapshots, saves the PNG and then samples points. Positions are in window points, and
 * Snapshot::pixelAtPoint maps them to pixels through the snapshot's scale. The data sources are
 * plain helper classes that the views hold through shared pointers. Their cell classes are
 * registered under the same identifiers the data sources dequeue with.
 */
#include "platform/uikit/controllers/UIAlertController.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/drawing/Renderer.h"
#include "platform/uikit/lists/UICollectionView.h"
#include "platform/uikit/lists/UICollectionViewDelegateFlowLayout.h"
#include "platform/uikit/lists/UICollectionViewFlowLayout.h"
#include "platform/uikit/lists/UITableView.h"
#include "platform/uikit/testing/EventSynthesis.h"
#include "tests/uikit/DrawSupport.h"
#include "tests/uikit/WindowFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

using namespace vantrel::uikit;
using vantrel::foundation::NSIndexPath;

namespace {

// The expected colours below are compared with pixels by pixelIs, so the cells and views must be
// given exactly these values.
const UIColor kRowColour = UIColor::colorWithRed(240 / 255.0, 240 / 255.0, 240 / 255.0, 1);
const UIColor kSelectedColour = UIColor::colorWithRed(18 / 255.0, 100 / 255.0, 163 / 255.0, 1);
const UIColor kTableColour = UIColor::colorWithRed(4 / 255.0, 21 / 255.0, 39 / 255.0, 1);
const UIColor kTabColour = UIColor::colorWithRed(228 / 255.0, 228 / 255.0, 228 / 255.0, 1);
const UIColor kSelectedTabColour = UIColor::colorWithRed(95 / 255.0, 162 / 255.0, 221 / 255.0, 1);

// Kept with the test binary's files, and where VANTREL_SNAPSHOT_DIR points
// when it is set, for a person to look at.
std::filesystem::path save(const Snapshot& snapshot, const std::string& name) {
    // Each snapshot is always written under $HOME/snapshots, which is created first if needed. A
    // second copy goes to VANTREL_SNAPSHOT_DIR only when that variable is set and not empty.
    std::filesystem::path folder = std::filesystem::path(std::getenv("HOME")) / "snapshots";
    std::filesystem::create_directories(folder);
    std::filesystem::path path = folder / (name + ".png");
    // writePng throws vantrel::foundation::Error when the folder is missing, which is why
    // create_directories runs first.
    snapshot.writePng(path);
    if (const char* shared = std::getenv("VANTREL_SNAPSHOT_DIR"); shared && *shared) {
        std::filesystem::create_directories(shared);
        snapshot.writePng(std::filesystem::path(shared) / (name + ".png"));
    }
    // The path of the HOME copy is returned, so callers can check that the file exists.
    return path;
}

// Whether any pixel in the rectangle (points) is one the test takes for ink.
bool anyPixelIn(const Snapshot& snapshot, CGRect rect, const std::function<bool(const Snapshot::Pixel&)>& ink) {
    // Each start is truncated to a whole pixel, while each end is compared as a real number, so a
    // pixel only partly inside the rectangle is still checked. For example, minY 10.25 and maxY
    // 20.5 at scale 2 give rows 20 through 40.
    for (int y = static_cast<int>(rect.minY() * snapshot.scale()); y < rect.maxY() * snapshot.scale(); ++y) {
        for (int x = static_cast<int>(rect.minX() * snapshot.scale()); x < rect.maxX() * snapshot.scale(); ++x) {
            if (ink(snapshot.pixelAt(x, y))) {
                return true;
            }
        }
    }
    return false;
}

// Ink means all three channels are below 100. This takes in dark text and leaves out the light
// row, tab and box colours used here.
bool dark(const Snapshot::Pixel& pixel) {
    return pixel.red < 100 && pixel.green < 100 && pixel.blue < 100;
}

// Passing nullptr converts the view's bounds into window coordinates, which is the space that
// snapshot points use.
CGRect inWindow(const UIView& view) {
    return view.convertRectToView(view.bounds(), nullptr);
}

// A row as the menu lists make one: a title over the row's background.
class RowCell : public UITableViewCell {
public:
    // A selected cell shows kSelectedColour through its selected background view, and an
    // unselected one shows kRowColour.
    RowCell() {
        setBackgroundColor(kRowColour);
        auto selected = std::make_shared<UIView>();
        selected->setBackgroundColor(kSelectedColour);
        setSelectedBackgroundView(selected);
        contentView()->addSubview(title);
    }
    void layoutSubviews() override {
        UITableViewCell::layoutSubviews();
        // The title spans x 15 to 215 within the content view. This is why the test expects no ink
        // from x 220 onward in a row.
        title->setFrame({15, 0, 200, contentView()->bounds().height()});
    }
    std::shared_ptr<UILabel> title = std::make_shared<UILabel>();
};

class Rows : public UITableViewDataSource, public UITableViewDelegate {
public:
    // Ten rows of 44 points end at y 440, which leaves table background at y 600.
    int tableViewNumberOfRowsInSection(UITableView&, int) override { return 10; }
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& table,
                                                                    const NSIndexPath& indexPath) override {
        // The static cast only holds because "row" is registered with a factory that makes RowCell
        // (see the table test).
        auto cell = std::static_pointer_cast<RowCell>(table.dequeueReusableCellWithIdentifier("row", indexPath));
        cell->title->setText("Folder " + std::to_string(indexPath.row()));
        return cell;
    }
};

// A tab strip: a titled cell per item, the selected one in its own colour.
class TabCell : public UICollectionViewCell {
public:
    TabCell() {
        setBackgroundColor(kTabColour);
        title->setTextAlignment(NSTextAlignment::Center);
        contentView()->addSubview(title);
    }
    void layoutSubviews() override {
        UICollectionViewCell::layoutSubviews();
        title->setFrame(contentView()->bounds());
    }
    std::shared_ptr<UILabel> title = std::make_shared<UILabel>();
};

class Tabs : public UICollectionViewDataSource, public UICollectionViewDelegateFlowLayout {
public:
    int collectionViewNumberOfItemsInSection(UICollectionView&, int) override { return 8; }
    std::shared_ptr<UICollectionViewCell> collectionViewCellForItemAtIndexPath(UICollectionView& view,
                                                                              const NSIndexPath& indexPath) override {
        auto cell = std::static_pointer_cast<TabCell>(view.dequeueReusableCellWithReuseIdentifier("tab", indexPath));
        cell->title->setText("Page " + std::to_string(indexPath.item()));
        // The colour is chosen from the selection state each time a cell is configured. A cell
        // that is dequeued again for a selected item therefore keeps the selected colour.
        cell->setBackgroundColor(cell->isSelected() ? kSelectedTabColour : kTabColour);
        return cell;
    }
    std::optional<CGSize> collectionViewLayoutSizeForItemAtIndexPath(UICollectionView&, UICollectionViewLayout&,
                                                                     const NSIndexPath&) override {
        // Every item is 100 by 50, the full height of the 50-point strip.
        return CGSize{100, 50};
    }
    void collectionViewDidSelectItemAtIndexPath(UICollectionView& view, const NSIndexPath& indexPath) override {
        // Only a cell that is currently on screen is recoloured. Others get their colour from
        // collectionViewCellForItemAtIndexPath when they are configured.
        if (auto cell = view.cellForItemAtIndexPath(indexPath)) {
            UIView::animateWithDuration(0.3, [&] { cell->setBackgroundColor(kSelectedTabColour); });
        }
    }
};

} // namespace

using ScreenSnapshotTest = WindowFixture;

TEST_F(ScreenSnapshotTest, TableShowsItsRowsTitlesAndTheSelectedRow) {
    auto rows = std::make_shared<Rows>();
    auto table = std::make_shared<UITableView>(window->bounds());
    table->setBackgroundColor(kTableColour);
    table->registerClassForCellReuseIdentifier([] { return std::make_shared<RowCell>(); }, "row");
    table->setDataSource(rows);
    table->setDelegate(rows);
    root->view()->addSubview(table);
    table->layoutIfNeeded();
    // The point y = 2 * 44 + 22 is the middle of row 2, because the table fills the window from
    // its top with 44-point rows.
    ASSERT_TRUE(tapAt(*window, {300, 2 * 44 + 22}));

    Snapshot snapshot = Renderer::snapshotKeyWindow();
    EXPECT_TRUE(std::filesystem::exists(save(snapshot, "table")));
    EXPECT_TRUE(pixelIs(snapshot.pixelAtPoint({360, 22}), kRowColour));
    EXPECT_TRUE(pixelIs(snapshot.pixelAtPoint({360, 2 * 44 + 22}), kSelectedColour));
    EXPECT_TRUE(pixelIs(snapshot.pixelAtPoint({360, 3 * 44 + 22}), kRowColour));
    EXPECT_TRUE(pixelIs(snapshot.pixelAtPoint({200, 600}), kTableColour));  // below the last row
    // Each row's title is drawn within its label, and nowhere else in the row.
    auto cell = std::static_pointer_cast<RowCell>(table->cellForRowAtIndexPath(NSIndexPath::forRow(1, 0)));
    EXPECT_TRUE(anyPixelIn(snapshot, inWindow(*cell->title), dark));
    // This rectangle is row 1 (y 44 to 88) from x 220 to 375, which lies past the title's right
    // edge at 215.
    EXPECT_FALSE(anyPixelIn(snapshot, {220, 44, 155, 44}, dark));
}

TEST_F(ScreenSnapshotTest, StripShowsItsCellsTitlesAndTheSelectedCell) {
    auto tabs = std::make_shared<Tabs>();
    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->setScrollDirection(UICollectionViewScrollDirection::Horizontal);
    auto strip = std::make_shared<UICollectionView>(CGRect{0, 100, window->bounds().width(), 50}, layout);
    strip->registerClassForCellWithReuseIdentifier([] { return std::make_shared<TabCell>(); }, "tab");
    strip->setDataSource(tabs);
    strip->setDelegate(tabs);
    root->view()->setBackgroundColor(UIColor::whiteColor());
    root->view()->addSubview(strip);
    strip->layoutIfNeeded();
    // The tap lands in the second cell, item 1, so item 1 becomes the selected one.
    ASSERT_TRUE(tapAt(*window, {160, 125}));  // the second cell, 110...210

    Snapshot snapshot = Renderer::snapshotKeyWindow();
    EXPECT_TRUE(std::filesystem::exists(save(snapshot, "strip")));
    EXPECT_TRUE(pixelIs(snapshot.pixelAtPoint({5, 105}), kTabColour));
    // x 105 lies in the gap between the first cell (0 to 100) and the second (110 to 210).
    EXPECT_TRUE(pixelIs(snapshot.pixelAtPoint({105, 105}), UIColor::whiteColor()));  // between two cells
    EXPECT_TRUE(pixelIs(snapshot.pixelAtPoint({115, 105}), kSelectedTabColour));
    // x 225 is inside the third cell, which starts at 220, and that cell is not selected.
    EXPECT_TRUE(pixelIs(snapshot.pixelAtPoint({225, 105}), kTabColour));
    EXPECT_TRUE(pixelIs(snapshot.pixelAtPoint({200, 95}), UIColor::whiteColor()));  // above the strip
    // The third cell must be on screen, because cellForItemAtIndexPath is asked for a live cell.
    // Its title's window rectangle is where ink is looked for.
    auto third = std::static_pointer_cast<TabCell>(strip->cellForItemAtIndexPath(NSIndexPath::forItem(2, 0)));
    ASSERT_NE(third, nullptr);
    EXPECT_TRUE(anyPixelIn(snapshot, inWindow(*third->title), dark));
}

TEST_F(ScreenSnapshotTest, AlertShowsItsTextAndButtonsInARoundedBoxOverTheDimmedWindow) {
    root->view()->setBackgroundColor(UIColor::whiteColor());
    auto alert = UIAlertController::alertControllerWithTitle(
        "Connection failed",
        "The portal could not be reached. Check the address and your network, then try again.",
        UIAlertControllerStyle::Alert);
    alert->addAction(UIAlertAction::actionWithTitle("OK", UIAlertActionStyle::Default));
    root->presentViewController(alert, false, {});
    alert->view()->layoutIfNeeded();
    // The alert's view holds exactly one subview, the box. The box's first two subviews are taken
    // as the title and message labels.
    ASSERT_EQ(alert->view()->subviews().size(), 1u);
    const UIView& box = *alert->view()->subviews()[0];
    auto title = std::dynamic_pointer_cast<UILabel>(box.subviews().at(0));
    auto message = std::dynamic_pointer_cast<UILabel>(box.subviews().at(1));
    ASSERT_TRUE(title && message);

    CGRect boxInWindow = inWindow(box);
    // The box is 270 points wide and centred on both axes of the window.
    EXPECT_EQ(boxInWindow.width(), 270);
    EXPECT_DOUBLE_EQ(boxInWindow.midX(), window->bounds().midX());
    EXPECT_DOUBLE_EQ(boxInWindow.midY(), window->bounds().midY());
    // The box holds the measured text: the message wraps to more lines than
    // one, the title takes one line of its font.
    CGFloat messageLine = UIFont::systemFontOfSize(13).lineHeight();
    EXPECT_GT(message->frame().height(), 2 * messageLine);
    EXPECT_LT(title->frame().height(), 2 * UIFont::boldSystemFontOfSize(17).lineHeight());
    // Beyond the two labels, the box must leave at least 44 points, the room taken by the button
    // row.
    EXPECT_GE(box.frame().height(), title->frame().height() + message->frame().height() + 44);

    Snapshot snapshot = Renderer::snapshotKeyWindow();
    EXPECT_TRUE(std::filesystem::exists(save(snapshot, "alert")));
    // The dimming is black at alpha 0.4 over white, so each channel is 255 * 0.6 = 153.
    EXPECT_TRUE(pixelIs(snapshot.pixelAtPoint({10, 10}), 153, 153, 153));  // white under black at 0.4
    EXPECT_TRUE(pixelIs(snapshot.pixelAtPoint({boxInWindow.minX() + 5, boxInWindow.midY()}), 255, 255, 255));
    // The corners are rounded off: the dimmed window shows there.
    EXPECT_TRUE(pixelIs(snapshot.pixelAtPoint({boxInWindow.minX() + 1, boxInWindow.minY() + 1}), 153, 153, 153));
    // Ink in the title's row and in the last line of the message; the
    // button's title in the tint.
    EXPECT_TRUE(anyPixelIn(snapshot, inWindow(*title), dark));
    CGRect messageRect = inWindow(*message);
    // Ink is checked in the message's last line, one line height tall at its bottom. This shows
    // that the wrapped text reaches the end of its frame.
    EXPECT_TRUE(anyPixelIn(snapshot, {messageRect.minX(), messageRect.maxY() - messageLine, messageRect.width(), messageLine},
                           dark));
    // The OK button's title is recognised by a blue channel above 200 with red below 100, which
    // matches a bluish tint rather than black ink.
    EXPECT_TRUE(anyPixelIn(snapshot, alert->frameOfActionInWindow(*alert->actions()[0]),
                           [](const Snapshot::Pixel& pixel) { return pixel.blue > 200 && pixel.red < 100; }));
}
