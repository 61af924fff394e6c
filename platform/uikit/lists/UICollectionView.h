#pragma once

#include "platform/foundation/NSIndexPath.h"
#include "platform/uikit/lists/ReuseQueue.h"
#include "platform/uikit/lists/UICollectionViewCell.h"
#include "platform/uikit/lists/UICollectionViewDataSource.h"
#include "platform/uikit/lists/UICollectionViewDelegate.h"
#include "platform/uikit/lists/UICollectionViewLayout.h"
#include "platform/uikit/lists/UIScrollView.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::uikit {

// Where an item ends up in the view after a scroll to it; one vertical and
// one horizontal position may be combined.
enum class UICollectionViewScrollPosition : unsigned {
    None = 0,
    Top = 1 << 0,
    CenteredVertically = 1 << 1,
    Bottom = 1 << 2,
    Left = 1 << 3,
    CenteredHorizontally = 1 << 4,
    Right = 1 << 5,
};

constexpr UICollectionViewScrollPosition operator|(UICollectionViewScrollPosition a, UICollectionViewScrollPosition b) {
    return static_cast<UICollectionViewScrollPosition>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

// Items in sections placed by a layout, of which only the items on screen
// have cells. The view keeps the item counts it last heard from its data
// source; a reload or a batch of updates brings them up to date, and the
// layout is prepared again before the next use. The layout pass asks for a
// cell for each item that came on screen and keeps the cells that left it
// for reuse. One item at a time is selected. Made with std::make_shared.
// Main thread only.
class UICollectionView : public UIScrollView {
public:
    // Batch updates take this long (seconds) to show.
    static constexpr double kUpdateAnimationDuration = 0.3;

    using CellFactory = std::function<std::shared_ptr<UICollectionViewCell>()>;

    // Raises an Error without a layout, or with one that serves another view.
    UICollectionView(CGRect frame, std::shared_ptr<UICollectionViewLayout> layout);
    ~UICollectionView() override;

    const std::shared_ptr<UICollectionViewLayout>& collectionViewLayout() const { return layout_; }

    // --- Data source and delegate, not owned. Until reloadData is called the
    // next use loads the data.
    std::shared_ptr<UICollectionViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<UICollectionViewDataSource> dataSource);
    // Also the scroll view's delegate. Invalidates the layout, whose
    // questions the delegate may answer.
    std::shared_ptr<UICollectionViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<UICollectionViewDelegate> delegate);

    // --- Reuse, as in UITableView: a factory, or a class of the native class
    // registry whose cells are made around new native objects.
    void registerClassForCellWithReuseIdentifier(CellFactory factory, const std::string& identifier);
    void registerClassForCellWithReuseIdentifier(const std::string& nativeClassName, const std::string& identifier);
    // A free cell of the identifier, or a new one of its class, placed at the
    // item's frame and marked selected when the item is. Raises an Error for
    // an identifier without a class or an item the view does not have.
    std::shared_ptr<UICollectionViewCell> dequeueReusableCellWithReuseIdentifier(
        const std::string& identifier, const foundation::NSIndexPath& indexPath);

    // --- Data.
    // Asks again for the counts, hands every cell back for reuse and clears
    // the selection; the layout is prepared again.
    void reloadData();
    int numberOfSections();
    // Raises an Error for a section the view does not have.
    int numberOfItemsInSection(int section);

    // --- Updates. The data source's model changes first; then the view is
    // told which items went and came. Within performBatchUpdates the updates
    // block runs at once and the view applies what it was told when the
    // block returns: deletions by the indexes before the batch, insertions
    // by those after. The view then checks each section's new count against
    // the data source (raising an Error, after a reload, when they disagree),
    // keeps the cells and the selection of the items that stayed, moved to
    // their new indexes, prepares the layout again and lays its cells out.
    // The completion runs once the updates have been shown, from the main
    // loop, never inside the call. Insertions and deletions outside a batch
    // are a batch of their own.
    void performBatchUpdates(const std::function<void()>& updates, std::function<void(bool finished)> completion);
    void insertItemsAtIndexPaths(const std::vector<foundation::NSIndexPath>& indexPaths);
    void deleteItemsAtIndexPaths(const std::vector<foundation::NSIndexPath>& indexPaths);

    // --- Scrolling and selection.
    // Scrolls so that the item sits at the position, as far as the content
    // allows (see UIScrollView::setContentOffset for the animation). Raises
    // an Error for an item the view does not have.
    void scrollToItemAtIndexPath(const foundation::NSIndexPath& indexPath, UICollectionViewScrollPosition position,
                                 bool animated);
    // Selects the item in place of the one selected before and marks its cell
    // selected; none deselects. Scrolls to it unless the position is None.
    // The delegate is not told. Raises an Error for an item the view does
    // not have.
    void selectItemAtIndexPath(const std::optional<foundation::NSIndexPath>& indexPath, bool animated,
                               UICollectionViewScrollPosition position);
    // A tap on an item's cell selects the item the same way, without a
    // scroll, and then tells the delegate.
    std::vector<foundation::NSIndexPath> indexPathsForSelectedItems() const;

    // --- Cells on screen: those of the items whose frames meet the bounds
    // after the last layout pass.
    // None for an item without a cell on screen.
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(const foundation::NSIndexPath& indexPath) const;
    // In index order.
    std::vector<std::shared_ptr<UICollectionViewCell>> visibleCells() const;
    std::optional<foundation::NSIndexPath> indexPathForCell(const UICollectionViewCell& cell) const;

    // Prepares the layout when it needs it and lays the cells on screen out,
    // at once when called directly.
    void layoutSubviews() override;

protected:
    bool contentTapped(CGPoint point) override;

private:
    // What a batch was told, until it applies it.
    struct Updates {
        std::vector<foundation::NSIndexPath> deleted;
        std::vector<foundation::NSIndexPath> inserted;
    };

    void loadIfNeeded();
    void prepareLayoutIfNeeded();
    void applyUpdates(const Updates& updates);
    // Reloads, so that the view agrees with its data source again, and raises.
    [[noreturn]] void refuseUpdate(const std::string& problem);
    std::optional<foundation::NSIndexPath> moved(const foundation::NSIndexPath& indexPath,
                                                 const std::vector<std::vector<int>>& newIndexes) const;
    UICollectionViewLayoutAttributes attributesOf(const foundation::NSIndexPath& indexPath);
    void placeCell(const UICollectionViewLayoutAttributes& attributes);
    void markSelected(const std::optional<foundation::NSIndexPath>& indexPath);

    std::shared_ptr<UICollectionViewLayout> layout_;
    std::weak_ptr<UICollectionViewDataSource> dataSource_;
    std::weak_ptr<UICollectionViewDelegate> delegate_;
    ReuseQueue<UICollectionViewCell> cellQueue_;

    bool needsReload_ = true;
    std::vector<int> itemCounts_;
    // The view's size when the layout was last prepared.
    CGSize preparedSize_;
    std::optional<Updates> batch_;
    std::map<foundation::NSIndexPath, std::shared_ptr<UICollectionViewCell>> visible_;
    std::optional<foundation::NSIndexPath> selected_;
};

} // namespace vantrel::uikit
