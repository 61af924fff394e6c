/*
 * Builds a main screen with constraints: a page area with a tab strip and a close button, and a
 * side-menu container whose panel holds a navigation controller of menu lists and a separator. It
 * then checks what taps reach and what gets drawn with the menu closed and open. SetUp creates the
 * views, embeds the navigation controller as a child of the fixture's root and pushes a MenuList.
 * It then activates every constraint and lays out the window. setMenuOpen changes the panel's
 * width constant together with the container's frame before laying out again. The tests tap with
 * tapAt and sample snapshots of the window at scale 2.
 */
#include "WindowFixture.h"

#include "platform/uikit/autolayout/NSLayoutConstraint.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIBarButtonItem.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UINavigationBar.h"
#include "platform/uikit/controls/UINavigationItem.h"
#include "platform/uikit/drawing/Renderer.h"
#include "platform/uikit/lists/UITableView.h"
#include "platform/uikit/lists/UITableViewCell.h"
#include "platform/uikit/testing/EventSynthesis.h"
#include "tests/uikit/DrawSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace vantrel::uikit;
using vantrel::foundation::NSIndexPath;

namespace {

// These are distinct solid colours, so that a sampled pixel shows which view was drawn at that
// point.
const UIColor kPage = UIColor::colorWithRed(0.9, 0.9, 0.9, 1);
const UIColor kTab = UIColor::colorWithRed(0, 0, 1, 1);
const UIColor kRow = UIColor::colorWithRed(1, 1, 1, 1);
const UIColor kChosen = UIColor::colorWithRed(0, 0.6, 0, 1);
const UIColor kBack = UIColor::colorWithRed(1, 0, 0, 1);

// The menu's list: rows of opaque content over a selected background.
class MenuList : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    // The table fills the controller's view and follows its size through the autoresizing mask.
    void viewDidLoad() override {
        table = std::make_shared<UITableView>(view()->bounds());
        table->setAutoresizingMask(UIViewAutoresizing::FlexibleWidth | UIViewAutoresizing::FlexibleHeight);
        // The controller serves as its own data source and delegate, which is why the table is
        // created in viewDidLoad, once the controller is reachable through shared_from_this.
        table->setDataSource(std::static_pointer_cast<MenuList>(shared_from_this()));
        table->setDelegate(std::static_pointer_cast<MenuList>(shared_from_this()));
        view()->addSubview(table);
    }

    int tableViewNumberOfRowsInSection(UITableView&, int) override { return 5; }
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView&, const NSIndexPath&) override {
        // Every call builds a new cell without reuse. After reloadData, the rows are therefore new
        // cells that are not selected.
        auto cell = std::make_shared<UITableViewCell>();
        cell->contentView()->setBackgroundColor(kRow);
        auto selected = std::make_shared<UIView>();
        selected->setBackgroundColor(kChosen);
        cell->setSelectedBackgroundView(selected);
        return cell;
    }
    void tableViewDidSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) override {
        // Each selection is recorded in order, and a repeated tap on the same row appends it
        // again.
        chosen.push_back(indexPath.row());
    }

    std::shared_ptr<UITableView> table;
    std::vector<int> chosen;
};

} // namespace

// A rough main screen as its constraints build it: the page area (50 points
// below the top, 10 from each side) holding a strip of tabs, and in front of
// it, at the leading edge, a 250-point menu container holding the slide-out
// panel (0 points wide closed, 300 open) with a navigation stack of menu lists
// and a 0.3-point separator. Opening and closing set the panel's width
// constant and the container's frame, then lay out at once.
class SideMenuTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        UIView& screen = *root->view();
        screen.setBackgroundColor(kPage);
        auto pageArea = constrained(screen);
        auto tabStrip = constrained(*pageArea);
        tabStrip->setBackgroundColor(kTab);
        // The tab strip sits at the page area's top left, (10, 50) in the window. The button's
        // window rectangle is therefore x 20 to 50 and y 60 to 90, which contains the tap at (30,
        // 75).
        closeButton = std::make_shared<UIButton>(CGRect{10, 10, 30, 30});
        closeButton->addTarget([this](UIControl&) { ++tabsClosed; }, UIControlEvents::TouchUpInside);
        tabStrip->addSubview(closeButton);
        container = constrained(screen);
        auto panel = constrained(*container);
        auto separator = constrained(*panel);

        menuList = std::make_shared<MenuList>();
        auto folder = std::make_shared<UIViewController>();
        // The folder's back item carries a 44-by-44 view in kBack. It becomes the back button once
        // menuList is pushed on top of the folder.
        folder->navigationItem()->setBackBarButtonItem(std::make_shared<UIBarButtonItem>(backView()));
        menu = std::make_shared<UINavigationController>(folder);
        // Containment follows this order: add the child controller, put its view into the panel,
        // then report didMoveToParentViewController.
        root->addChildViewController(menu);
        UIView& menuView = *menu->view();
        menuView.setTranslatesAutoresizingMaskIntoConstraints(false);
        panel->addSubview(menu->view());
        menu->didMoveToParentViewController(root.get());
        menu->pushViewController(menuList, false);

        // The panel's width starts at 0, so the menu is closed after SetUp. panelWidth is kept so
        // that setMenuOpen can change the constant.
        panelWidth = panel->widthAnchor().constraintEqualToConstant(0);
        NSLayoutConstraint::activateConstraints({
            panel->topAnchor().constraintEqualToAnchor(container->topAnchor()),
            panel->leadingAnchor().constraintEqualToAnchor(container->leadingAnchor()),
            panel->bottomAnchor().constraintEqualToAnchor(container->bottomAnchor(), 1),
            panelWidth,
            pageArea->topAnchor().constraintEqualToAnchor(screen.topAnchor(), 50),
            pageArea->bottomAnchor().constraintEqualToAnchor(screen.bottomAnchor()),
            pageArea->leadingAnchor().constraintEqualToAnchor(screen.leadingAnchor(), 10),
            pageArea->trailingAnchor().constraintEqualToAnchor(screen.trailingAnchor(), -10),
            container->topAnchor().constraintEqualToAnchor(screen.topAnchor(), 50),
            container->leadingAnchor().constraintEqualToAnchor(screen.leadingAnchor()),
            container->bottomAnchor().constraintEqualToAnchor(screen.bottomAnchor()),
            container->widthAnchor().constraintEqualToConstant(250),
            menuView.topAnchor().constraintEqualToAnchor(panel->topAnchor()),
            menuView.leadingAnchor().constraintEqualToAnchor(panel->leadingAnchor()),
            menuView.bottomAnchor().constraintEqualToAnchor(panel->bottomAnchor()),
            separator->topAnchor().constraintEqualToAnchor(panel->topAnchor()),
            separator->leadingAnchor().constraintEqualToAnchor(menuView.trailingAnchor()),
            separator->trailingAnchor().constraintEqualToAnchor(panel->trailingAnchor()),
            separator->bottomAnchor().constraintEqualToAnchor(panel->bottomAnchor()),
            separator->widthAnchor().constraintEqualToConstant(0.3),
            tabStrip->topAnchor().constraintEqualToAnchor(pageArea->topAnchor()),
            tabStrip->leadingAnchor().constraintEqualToAnchor(pageArea->leadingAnchor()),
            tabStrip->trailingAnchor().constraintEqualToAnchor(pageArea->trailingAnchor()),
            tabStrip->heightAnchor().constraintEqualToConstant(50),
        });
        // Laying out the window here applies the constraints, so the tests start from real frames.
        window->layoutIfNeeded();
    }

    static std::shared_ptr<UIView> constrained(UIView& superview) {
        auto view = std::make_shared<UIView>();
        view->setTranslatesAutoresizingMaskIntoConstraints(false);
        superview.addSubview(view);
        return view;
    }

    static std::shared_ptr<UIView> backView() {
        auto view = std::make_shared<UIView>(CGRect{0, 0, 44, 44});
        view->setBackgroundColor(kBack);
        return view;
    }

    void setMenuOpen(bool open) {
        // The constraint constant and the container's frame are set together, and the layout runs
        // at once. A test that taps or draws right after the call therefore sees the new geometry.
        CGFloat width = open ? 300 : 0;
        panelWidth->setConstant(width);
        CGRect frame = container->frame();
        container->setFrame({frame.origin, {width, frame.height()}});
        root->view()->layoutIfNeeded();
    }

    // A point of the menu list's first row, in the window.
    CGPoint firstRow(CGFloat x) const {
        // The table's origin is converted to window coordinates, and 10 points down from it lies
        // inside the first row.
        return {x, menuList->table->convertPointToView({0, 0}, nullptr).y + 10};
    }

    std::shared_ptr<UIButton> closeButton;
    int tabsClosed = 0;
    std::shared_ptr<UIView> container;
    std::shared_ptr<NSLayoutConstraint> panelWidth;
    std::shared_ptr<UINavigationController> menu;
    std::shared_ptr<MenuList> menuList;
};

// Closed, the menu covers nothing; open, its whole 300-point panel covers the
// pages, beyond the container's 250 points.
TEST_F(SideMenuTest, TheClosedMenuCoversNothingAndTheOpenPanelCoversThePages) {
    // With the panel 0 wide, the close button is reached through the area the menu container
    // spans.
    EXPECT_TRUE(tapAt(*window, {30, 75}));
    EXPECT_EQ(tabsClosed, 1);

    setMenuOpen(true);
    // x 280 is beyond the container's 250 points but within the 300-point open panel, and the tap
    // still selects row 0.
    EXPECT_TRUE(tapAt(*window, firstRow(280)));
    EXPECT_EQ(menuList->chosen, std::vector{0});
    EXPECT_TRUE(tapAt(*window, firstRow(100)));
    EXPECT_EQ(menuList->chosen, (std::vector{0, 0}));
    EXPECT_EQ(tabsClosed, 1);

    setMenuOpen(false);
    // Once the panel is back to 0 wide, the same point reaches the close button again, so the
    // count goes from 1 to 2.
    EXPECT_TRUE(tapAt(*window, {30, 75}));
    EXPECT_EQ(tabsClosed, 2);
}

// What the menu shows stays inside it: closed, its bar (narrower than its
// back button) draws nothing over the first tab; open, the chosen row shows
// its selected background through its content.
TEST_F(SideMenuTest, TheClosedBarDrawsNothingOverTheTabsAndAChosenRowShowsItsHighlight) {
    // The back button view exists because menuList was pushed on top of the folder.
    ASSERT_NE(menu->navigationBar()->backButtonView(), nullptr);
    Snapshot closed = Renderer::snapshotView(*window, 2);
    // This is the window point 20 points into the back button, taken while the menu is closed.
    // With the panel 0 wide, the tab strip's kTab must show there.
    CGPoint back = menu->navigationBar()->backButtonView()->convertPointToView({20, 20}, nullptr);
    EXPECT_TRUE(pixelIs(closed.pixelAtPoint(back), kTab));

    setMenuOpen(true);
    ASSERT_TRUE(tapAt(*window, firstRow(100)));
    Snapshot open = Renderer::snapshotView(*window, 2);
    // With the panel open, the same window point shows the back button's kBack.
    EXPECT_TRUE(pixelIs(open.pixelAtPoint(back), kBack));
    // After the tap selects row 0, its selected background in kChosen shows through the row's
    // opaque content.
    EXPECT_TRUE(pixelIs(open.pixelAtPoint(firstRow(100)), kChosen));

    // reloadData replaces the rows with new unselected cells from tableViewCellForRowAtIndexPath.
    // The layout then places them before the next snapshot.
    menuList->table->reloadData();
    window->layoutIfNeeded();
    Snapshot reloaded = Renderer::snapshotView(*window, 2);
    EXPECT_TRUE(pixelIs(reloaded.pixelAtPoint(firstRow(100)), kRow)) << "the content's own background is back";
}
