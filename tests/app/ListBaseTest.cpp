/*
 * Tests the generic table and collection screen bases by building small screens over a two-section
 * list of titled rows ("a", "b" in section 0, "c" in section 1) and showing them in a window.
 * TitleCell records every title it displays. ListScreen records the sections it was asked about,
 * the index paths selected and a journal of setup and binding events, so tests can check the order
 * of events as well as their outcome. SetUp registers both cell classes with the UIKit class
 * registry by native name. The tests then drive the screens through real list views, a tap, a
 * second table and selector dispatch on the registry.
 */
#include "app/AppClasses.h"
#include "app/AppTheme.h"
#include "app/bases/BaseCollectionVC.h"
#include "app/bases/BaseTableVC.h"
#include "platform/runtime/NativeClass.h"
#include "platform/runtime/NativeObject.h"
#include "platform/uikit/UIKit.h"
#include "platform/uikit/testing/EventSynthesis.h"
#include "platform/uikit/UIKitClasses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vantrel;
using namespace vantrel::uikit;
using foundation::NSIndexPath;
using ui::Constraints;

namespace {

// Item view model whose only state is the title that cells display.
class RowVM : public core::ViewModelBase {
public:
    explicit RowVM(std::string title) : title(std::move(title)) {}
    std::string title;
};

class ListVM : public core::ViewModelBase {};

// Cells that show their item's title; shared by both kinds of list.
template <class Base>
class TitleCell : public Base {
public:
    using Base::Base;
    // Appends instead of replacing, so shown.back() is the latest title and the vector's length
    // counts updates. It dereferences Item(), so an item must be bound before the base calls this.
    void UpdateView() override { shown.push_back(this->Item()->title); }
    Constraints CreateConstraints() override { return {}; }
    // The container is kept locally so the base reads back exactly the view it set.
    void SetContainerView(std::shared_ptr<UIView> view) override { container_ = std::move(view); }
    std::shared_ptr<UIView> ContainerView() const override { return container_; }
    void SetupViews() override {}
    void OnItemBusy(RowVM&) override {}
    void OnItemChanged(RowVM&) override {}

    // Every title this cell has displayed, oldest first; titlesOf and CellBound read its last
    // entry.
    std::vector<std::string> shown;

private:
    std::shared_ptr<UIView> container_ = std::make_shared<UIView>();
};

class RowCell : public TitleCell<ui::BaseTVCell<RowVM>> {
public:
    // Name under which registerTestCells registers this class as a UITableViewCell subclass.
    static constexpr std::string_view NativeName = "Test_RowCell";
    using TitleCell::TitleCell;
    void SetInsets(UIEdgeInsets) override {}
    UIEdgeInsets Insets() const override { return {}; }
};

class ItemCell : public TitleCell<ui::BaseCVCell<RowVM>> {
public:
    static constexpr std::string_view NativeName = "Test_ItemCell";
    using TitleCell::TitleCell;
};

// Two sections of items; notes what reaches it.
template <class Base>
class ListScreen : public Base {
public:
    // Each screen gets its own fresh ListVM.
    ListScreen() : Base(std::make_shared<ListVM>()) {}

    Constraints CreateConstraints() override { return {}; }
    void SetContentView(std::shared_ptr<UIView> view) override { content_ = std::move(view); }
    std::shared_ptr<UIView> ContentView() const override { return content_; }
    void SetInsets(UIEdgeInsets) override {}
    UIEdgeInsets Insets() const override { return {}; }
    void OnViewModelBusy(ListVM&) override {}
    void OnViewModelChanged(ListVM&) override {}

    // Indexes items with no bounds check, so section and row must be in range. For example,
    // NSIndexPath::forRow(0, 1) is row 0 of section 1 and gives "c".
    std::shared_ptr<RowVM> GetItem(const NSIndexPath& indexPath) override {
        return items[indexPath.section()][indexPath.row()];
    }
    // With the default items this is 2.
    int NumberOfSections() override { return static_cast<int>(items.size()); }
    // Reuse key of the screen's cells; the second table in CellOfAnotherClassIsReturnedUnbound
    // registers plain cells under this same key.
    std::string CellKey() const override { return "row"; }

    // Default data: three items over two sections, so a full table shows a, b, c.
    std::vector<std::vector<std::shared_ptr<RowVM>>> items{
        {std::make_shared<RowVM>("a"), std::make_shared<RowVM>("b")}, {std::make_shared<RowVM>("c")}};
    // Sections passed to RowsInSection or ItemsInSection, in call order.
    std::vector<int> sectionsAsked;
    std::vector<NSIndexPath> selected;
    // Ordered log of setup and binding events, compared whole by the tests.
    std::vector<std::string> journal;

protected:
    // Protected so each subclass's SetupViews can add its list view into the content view.
    std::shared_ptr<UIView> content_ = std::make_shared<UIView>();
};

class TableScreen : public ListScreen<ui::BaseTableVC<ListVM, RowCell, RowVM>> {
public:
    // The table screen makes its own table view up front; CollectionScreen leaves its collection
    // view to the base.
    TableScreen() { table_ = std::make_shared<UITableView>(); }

    void SetupViews() override {
        // Notes whether a data source is already set when the views are being set up. The first
        // test expects plain "setup", so the table gets its data source only after this runs.
        journal.push_back(table_->dataSource() ? "setup after data source" : "setup");
        // With no constraints (CreateConstraints returns none), an explicit 320x400 frame with
        // autoresizing gives the table its size.
        table_->setTranslatesAutoresizingMaskIntoConstraints(true);
        table_->setFrame({0, 0, 320, 400});
        content_->addSubview(table_);
    }
    void RowSelected(const NSIndexPath& indexPath) override { selected.push_back(indexPath); }
    int RowsInSection(int section) override {
        sectionsAsked.push_back(section);
        return static_cast<int>(items[section].size());
    }
    void SetTableView(std::shared_ptr<UITableView> tableView) override { table_ = std::move(tableView); }
    std::shared_ptr<UITableView> TableView() const override { return table_; }

private:
    std::shared_ptr<UITableView> table_;
};

// Collection counterpart of TableScreen. It builds only the flow layout and checks in SetupViews
// whether the base has already made the collection view.
class CollectionScreen : public ListScreen<ui::BaseCollectionVC<ListVM, ItemCell, RowVM>> {
public:
    CollectionScreen() {
        auto flow = std::make_shared<UICollectionViewFlowLayout>();
        // Fixed 60x40 items, so the flow layout needs no sizing from cells.
        flow->setItemSize({60, 40});
        layout_ = flow;
    }

    void SetupViews() override {
        auto collection = CollectionView();
        // Records whether the collection view exists by the time views are set up; the collection
        // test expects it to.
        journal.push_back(collection ? "setup with collection view" : "setup");
        if (collection) {
            // Saved for CollectionScreenMakesItsCollectionViewBeforeItsViews, which compares the
            // collection's frame with the root view's bounds at this moment.
            collectionFrameAtSetup = collection->frame();
            rootBoundsAtSetup = this->view()->bounds();
            content_->addSubview(collection);
        }
    }
    void ItemSelected(const NSIndexPath& indexPath) override { selected.push_back(indexPath); }
    int ItemsInSection(int section) override {
        sectionsAsked.push_back(section);
        return static_cast<int>(items[section].size());
    }
    // Journals the item's title next to the cell's last shown title, so the test can see that
    // UpdateView ran before the base announced the binding. The cell must have shown a title
    // already.
    void CellBound(ItemCell& cell, const NSIndexPath& indexPath) override {
        journal.push_back("bound " + GetItem(indexPath)->title + " showing " + cell.shown.back());
    }
    void SetLayout(std::shared_ptr<UICollectionViewLayout> layout) override { layout_ = std::move(layout); }
    std::shared_ptr<UICollectionViewLayout> Layout() const override { return layout_; }
    void SetCollectionView(std::shared_ptr<UICollectionView> view) override { collection_ = std::move(view); }
    std::shared_ptr<UICollectionView> CollectionView() const override { return collection_; }

    CGRect collectionFrameAtSetup;
    CGRect rootBoundsAtSetup;

private:
    std::shared_ptr<UICollectionViewLayout> layout_;
    std::shared_ptr<UICollectionView> collection_;
};

// The static local's initializer runs once per process, so calling this from every SetUp registers
// each class only once. Each class is registered under its NativeName with its platform base class
// and a factory that wraps the native object.
void registerTestCells() {
    static bool registered = [] {
        auto& registry = UIKitClasses::registry();
        registry.registerClass(runtime::NativeClass(std::string(RowCell::NativeName), "UITableViewCell")
                                   .initAroundNative([](runtime::NativeObject& native) {
                                       return std::make_unique<RowCell>(native);
                                   }));
        registry.registerClass(runtime::NativeClass(std::string(ItemCell::NativeName), "UICollectionViewCell")
                                   .initAroundNative([](runtime::NativeObject& native) {
                                       return std::make_unique<ItemCell>(native);
                                   }));
        return true;
    }();
    (void)registered;
}

class ListBaseTest : public ::testing::Test {
protected:
    void SetUp() override { registerTestCells(); }

    // Each call makes a new 320x480 window with the screen as root, then shows it and lays it out,
    // so the view has loaded and the list has filled before the test inspects it.
    void show(const std::shared_ptr<UIViewController>& screen) {
        window = std::make_shared<UIWindow>(CGRect{0, 0, 320, 480});
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
    }

    std::shared_ptr<UIWindow> window;
};

// Last title shown by each cell, in the order the cells are given.
std::vector<std::string> titlesOf(const std::vector<std::shared_ptr<UITableViewCell>>& cells) {
    std::vector<std::string> titles;
    for (const auto& cell : cells) {
        titles.push_back(std::dynamic_pointer_cast<RowCell>(cell)->shown.back());
    }
    return titles;
}

} // namespace

TEST_F(ListBaseTest, TableScreenAnswersItsTableOnceItsViewsAreInPlace) {
    auto screen = std::make_shared<TableScreen>();
    show(screen);
    auto table = screen->TableView();

    EXPECT_EQ(screen->journal, std::vector<std::string>{"setup"});
    EXPECT_EQ(table->dataSource().get(), static_cast<UITableViewDataSource*>(screen.get()));
    EXPECT_EQ(table->delegate().get(), static_cast<UITableViewDelegate*>(screen.get()));
    // Two sections, and each was asked for its row count once, in order 0 then 1.
    EXPECT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(screen->sectionsAsked, (std::vector<int>{0, 1}));
    // All three rows fit the 400-point table, so every cell is visible and shows its own item.
    EXPECT_EQ(titlesOf(table->visibleCells()), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(table->visibleCells()[0]->reuseIdentifier(), "row");

    // A tap on the third row reaches the screen with its place.
    CGRect third = table->rectForRowAtIndexPath(NSIndexPath::forRow(0, 1));
    // The tap goes through the window at the row's centre; the assert stops the test if no view
    // received it.
    ASSERT_TRUE(tapAt(*window, {third.midX(), third.midY()}));
    EXPECT_EQ(screen->selected, std::vector<NSIndexPath>{NSIndexPath::forRow(0, 1)});
}

// CellForRow called for a table whose "row" key makes plain UITableViewCell objects must still
// return that cell. It comes back as a non-RowCell, so the screen did not bind it.
TEST_F(ListBaseTest, CellOfAnotherClassIsReturnedUnbound) {
    auto screen = std::make_shared<TableScreen>();
    show(screen);
    // A table whose key makes plain cells.
    auto other = std::make_shared<UITableView>(CGRect{0, 0, 320, 400});
    // The screen answers for this second table too, so its rows come from the same items.
    other->setDataSource(std::dynamic_pointer_cast<UITableViewDataSource>(screen));
    other->registerClassForCellReuseIdentifier([] { return std::make_shared<UITableViewCell>(); }, "row");
    other->reloadData();
    // Row 1 of section 0, the item "b".
    auto cell = screen->CellForRow(*other, NSIndexPath::forRow(1, 0));
    ASSERT_TRUE(cell);
    EXPECT_EQ(std::dynamic_pointer_cast<RowCell>(cell), nullptr);
}

TEST_F(ListBaseTest, CollectionScreenMakesItsCollectionViewBeforeItsViews) {
    auto screen = std::make_shared<CollectionScreen>();
    show(screen);
    auto collection = screen->CollectionView();
    ASSERT_TRUE(collection);

    EXPECT_EQ(screen->journal.front(), "setup with collection view");
    // At setup the collection view already fills the root view. The positive width below rules out
    // both being zero-sized.
    EXPECT_EQ(screen->collectionFrameAtSetup, screen->rootBoundsAtSetup);
    EXPECT_GT(screen->rootBoundsAtSetup.width(), 0);
    EXPECT_EQ(collection->collectionViewLayout(), screen->Layout());
    EXPECT_EQ(collection->backgroundColor(), ui::AppTheme::ScreenBackground());
    EXPECT_EQ(collection->dataSource().get(), static_cast<UICollectionViewDataSource*>(screen.get()));
    EXPECT_EQ(collection->delegate().get(), static_cast<UICollectionViewDelegate*>(screen.get()));

    // Laying out the collection view creates its cells before they are counted.
    collection->layoutIfNeeded();
    EXPECT_EQ(collection->numberOfSections(), 2);
    EXPECT_EQ(collection->visibleCells().size(), 3u);
    // Every cell was announced after it showed its item.
    std::vector<std::string> bound(screen->journal.begin() + 1, screen->journal.end());
    // Entry 0 is the setup note; the rest are bindings in item order, each after the cell
    // displayed its own title.
    EXPECT_EQ(bound, (std::vector<std::string>{"bound a showing a", "bound b showing b", "bound c showing c"}));
}

// After disposal of a shown table screen, the table view is disposed and both the table and
// content references are cleared. A collection screen that was never shown has no collection view,
// and its layout stays undisposed.
TEST_F(ListBaseTest, DisposalReleasesTheListViewThenTheContainer) {
    auto table = std::make_shared<TableScreen>();
    show(table);
    auto tableView = table->TableView();
    table->dispose();
    EXPECT_TRUE(tableView->isDisposed());
    EXPECT_EQ(table->TableView(), nullptr);
    EXPECT_EQ(table->ContentView(), nullptr);
    EXPECT_TRUE(table->IsDisposed());

    auto collection = std::make_shared<CollectionScreen>();
    auto layout = collection->Layout();
    collection->dispose();  // never loaded: no collection view to release
    EXPECT_EQ(collection->CollectionView(), nullptr);
    EXPECT_TRUE(collection->IsDisposed());
    EXPECT_FALSE(layout->isDisposed());
}

// The native route and the list views' route end in the same operations.
TEST_F(ListBaseTest, SelectorsOfTheGenericClassesReachTheScreens) {
    // Registers the app's generic native classes. adopt then wraps each screen under its generic
    // class name, so messages sent by selector reach the C++ overrides.
    ui::AppClasses::RegisterAll();
    auto& registry = UIKitClasses::registry();

    auto table = registry.adopt(std::make_unique<TableScreen>(), ui::BaseTableVCClass::NativeName);
    runtime::NativeObject& tableNative = *runtime::NativeObject::of(*table);
    EXPECT_TRUE(tableNative.nativeClass().conformsToProtocol("UITableViewDataSource"));
    EXPECT_TRUE(tableNative.nativeClass().conformsToProtocol("UITableViewDelegate"));
    // Each send passes an empty Value in the list-view argument. Section 1 holds one item, and the
    // call is logged in sectionsAsked.
    EXPECT_EQ(registry.send(tableNative, "tableView:numberOfRowsInSection:", {runtime::Value(), 1}).asInteger(), 1);
    EXPECT_EQ(table->sectionsAsked, std::vector<int>{1});
    EXPECT_EQ(registry.send(tableNative, "numberOfSectionsInTableView:", {runtime::Value()}).asInteger(), 2);
    registry.send(tableNative, "tableView:didSelectRowAtIndexPath:", {runtime::Value(), NSIndexPath::forRow(1, 0)});
    EXPECT_EQ(table->selected, std::vector<NSIndexPath>{NSIndexPath::forRow(1, 0)});
    // Loading the view through the selector leaves the screen laid out.
    registry.send(tableNative, "viewDidLoad");
    EXPECT_TRUE(table->IsLaidOut());

    auto collection = registry.adopt(std::make_unique<CollectionScreen>(), ui::BaseCollectionVCClass::NativeName);
    runtime::NativeObject& collectionNative = *runtime::NativeObject::of(*collection);
    EXPECT_TRUE(collectionNative.nativeClass().conformsToProtocol("UICollectionViewDataSource"));
    // Section 0 holds "a" and "b", so the count is 2.
    EXPECT_EQ(registry.send(collectionNative, "collectionView:numberOfItemsInSection:", {runtime::Value(), 0})
                  .asInteger(),
              2);
    EXPECT_EQ(registry.send(collectionNative, "numberOfSectionsInCollectionView:", {runtime::Value()}).asInteger(), 2);
    // Item 0 of section 1; selection reaches ItemSelected unchanged.
    registry.send(collectionNative, "collectionView:didSelectItemAtIndexPath:",
                  {runtime::Value(), NSIndexPath::forItem(0, 1)});
    EXPECT_EQ(collection->selected, std::vector<NSIndexPath>{NSIndexPath::forItem(0, 1)});
}
