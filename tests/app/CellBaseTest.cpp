/*
 * Tests the table and collection cell bases through probe cells that record each hook the base
 * calls, in order, in a journal. The tests check that layout happens once however often an item is
 * bound, and where the container lands under each kind's margins. They check that SetItem routes
 * the item's busy and changed signals to the cell. They also check how disposal and ownership
 * differ: a table row does not keep its item alive and leaves it alone on disposal, while a
 * collection cell keeps its item until disposal cleans it up and drops it.
 */
#include "app/bases/BaseCVCell.h"
#include "app/bases/BaseTVCell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vantrel;
using namespace vantrel::uikit;
using ui::Constraints;

namespace {

// A view model that counts its cleanups and lets tests raise the base's busy and changed signals.
class RowVM : public core::ViewModelBase {
public:
    explicit RowVM(std::string title) : title(std::move(title)) {}
    void Cleanup() override {
        ++cleanups;
        // It still calls the base, so the base's own cleanup runs besides the count.
        ViewModelBase::Cleanup();
    }
    void Start() { RaiseBusy(); }
    void Finish() { RaiseChanged(); }

    std::string title;
    int cleanups = 0;
};

// Notes what the base asks of it; the margins are left to each kind of cell.
template <class Base>
class ProbeCell : public Base {
public:
    // Each hook appends a line, so one vector shows both which hooks ran and in what order.
    void UpdateView() override { journal.push_back("show " + this->Item()->title); }
    Constraints CreateConstraints() override {
        journal.push_back("constraints");
        return {};
    }
    // Each cell has its own plain container view, and the base reads it back through these two
    // methods to place it in the content view.
    void SetContainerView(std::shared_ptr<UIView> view) override { container_ = std::move(view); }
    std::shared_ptr<UIView> ContainerView() const override { return container_; }
    void SetupViews() override { journal.push_back("setup"); }
    void OnItemBusy(RowVM& item) override { journal.push_back("busy " + item.title); }
    void OnItemChanged(RowVM& item) override { journal.push_back("changed " + item.title); }

    std::vector<std::string> journal;

protected:
    std::shared_ptr<UIView> container_ = std::make_shared<UIView>();
};

// The table kind stores its margins as a value the base reads: UIEdgeInsets order is top, left,
// bottom, right, so these are top 1, left 2, bottom 3 and right 4.
class RowCell : public ProbeCell<ui::BaseTVCell<RowVM>> {
public:
    void SetInsets(UIEdgeInsets insets) override { insets_ = insets; }
    UIEdgeInsets Insets() const override { return insets_; }

private:
    UIEdgeInsets insets_{1, 2, 3, 4};
};

// In the collection kind, Insets is an assignable member of the base, set here during setup to
// show when the base reads it.
class ItemCell : public ProbeCell<ui::BaseCVCell<RowVM>> {
public:
    std::optional<UIEdgeInsets> marginsAtSetup;

    void SetupViews() override {
        ProbeCell::SetupViews();
        if (marginsAtSetup) {
            // The margins are assigned inside SetupViews, so they only take effect if the base
            // reads them after setup.
            Insets = *marginsAtSetup;
        }
    }
};

// Gives the cell a 200 by 60 frame, lays it out and returns where the container landed.
template <class Cell>
CGRect containerFrameIn(Cell& cell) {
    cell.setFrame({0, 0, 200, 60});
    cell.layoutIfNeeded();
    return cell.ContainerView()->frame();
}

} // namespace

TEST(CellBaseTest, ACellIsLaidOutOnceAndShowsEveryItemItIsGiven) {
    auto cell = std::make_shared<RowCell>();
    auto a = std::make_shared<RowVM>("a");
    auto b = std::make_shared<RowVM>("b");
    cell->Bind(a);
    cell->Bind(b);
    cell->Bind(a);
    EXPECT_TRUE(cell->IsLaidOut());
    // setup and constraints appear once, at the first Bind. Each later Bind, even of an item
    // already shown, only shows it again.
    EXPECT_EQ(cell->journal, (std::vector<std::string>{"setup", "constraints", "show a", "show b", "show a"}));
    EXPECT_EQ(cell->Item(), a);
    // One set of edges: the container sits where its margins put it.
    EXPECT_EQ(containerFrameIn(*cell), (CGRect{2, 1, 200 - 2 - 4, 60 - 1 - 3}));
    EXPECT_EQ(cell->ContainerView()->superview(), cell->contentView().get());
}

TEST(CellBaseTest, CollectionCellMarginsAreReadAfterSetup) {
    auto plain = std::make_shared<ItemCell>();
    plain->Bind(std::make_shared<RowVM>("a"));
    // Left alone, the collection cell's margins are 10 on each edge, giving 200 - 20 = 180 wide
    // and 60 - 20 = 40 high.
    EXPECT_EQ(containerFrameIn(*plain), (CGRect{10, 10, 180, 40}));

    auto custom = std::make_shared<ItemCell>();
    custom->marginsAtSetup = UIEdgeInsets{0, 5, 0, 5};
    custom->Bind(std::make_shared<RowVM>("a"));
    // Margins of 5 left and right and 0 top and bottom give x 5 and a 190 by 60 container, which
    // shows that the base read them after SetupViews set them.
    EXPECT_EQ(containerFrameIn(*custom), (CGRect{5, 0, 190, 60}));
}

TEST(CellBaseTest, SetItemRoutesTheItemsCallbacksToTheCell) {
    auto item = std::make_shared<RowVM>("a");
    {
        auto cell = std::make_shared<RowCell>();
        cell->SetItem(item);
        // Start raises busy and Finish raises changed, and each reaches the cell in the order
        // raised.
        item->Start();
        item->Finish();
        EXPECT_EQ(cell->journal, (std::vector<std::string>{"busy a", "changed a"}));
        EXPECT_EQ(cell->Item(), item);
    }
    item->Start();  // the cell is gone: nothing is reached
}

TEST(CellBaseTest, DisposalCleansUpOnlyACollectionCellsItem) {
    auto row = std::make_shared<RowVM>("row");
    auto tableCell = std::make_shared<RowCell>();
    tableCell->Bind(row);
    tableCell->dispose();
    // Disposing a table cell leaves its item uncleaned and still bound.
    EXPECT_EQ(row->cleanups, 0);
    EXPECT_EQ(tableCell->Item(), row);

    auto unbound = std::make_shared<ItemCell>();
    // Disposing with no item bound still completes.
    unbound->dispose();
    EXPECT_TRUE(unbound->isDisposed());

    auto item = std::make_shared<RowVM>("item");
    auto collectionCell = std::make_shared<ItemCell>();
    collectionCell->Bind(item);
    collectionCell->dispose();
    // A second dispose does not clean up again, so the count stays at 1.
    collectionCell->dispose();
    EXPECT_EQ(item->cleanups, 1);
    // Disposal drops the collection cell's item as well as cleaning it up.
    EXPECT_EQ(collectionCell->Item(), nullptr);
    EXPECT_TRUE(collectionCell->isDisposed());
}

// A table row shows its item without owning it: the list keeps the items,
// and an item the list let go is gone from the row that showed it. A
// collection cell keeps its item until it is disposed.
TEST(CellBaseTest, ARowNeverKeepsItsItemAlive) {
    auto row = std::make_shared<RowVM>("row");
    auto tableCell = std::make_shared<RowCell>();
    tableCell->Bind(row);
    auto item = std::make_shared<RowVM>("item");
    auto collectionCell = std::make_shared<ItemCell>();
    collectionCell->Bind(item);

    std::weak_ptr<RowVM> watchRow = row;
    std::weak_ptr<RowVM> watchItem = item;
    row.reset();
    item.reset();
    // The table cell did not keep the row alive, and Item then gives null.
    EXPECT_TRUE(watchRow.expired());
    EXPECT_EQ(tableCell->Item(), nullptr);
    // Only the collection cell is keeping the item alive now.
    ASSERT_FALSE(watchItem.expired());
    collectionCell->dispose();
    EXPECT_TRUE(watchItem.expired());
}
