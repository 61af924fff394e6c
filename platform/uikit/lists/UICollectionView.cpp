/*
 * Keeps the item counts last loaded from the data source, prepares the layout only when it is
 * unprepared or the bounds size changed, and in each layout pass keeps one cell per on-screen item
 * in visible_, getting new ones from the data source through the reuse queue. A data source change
 * only marks the counts stale, and the next call that needs them reloads. Insertions and deletions
 * gather in batch_ until the outermost batch ends; applyUpdates then checks them against fresh
 * counts and moves the visible cells and the selection to their new indexes.
 */
#include "platform/uikit/lists/UICollectionView.h"

#include "platform/foundation/Error.h"
#include "platform/uikit/UIKitClasses.h"

#include <algorithm>
#include <set>

namespace vantrel::uikit {

using foundation::NSIndexPath;

namespace {

// Readable form for error messages, such as "item 3 of section 1".
std::string describe(const NSIndexPath& indexPath) {
    return "item " + std::to_string(indexPath.item()) + " of section " + std::to_string(indexPath.section());
}

// True when the position's bits include the flag's bit; None includes nothing.
bool has(UICollectionViewScrollPosition position, UICollectionViewScrollPosition flag) {
    return (static_cast<unsigned>(position) & static_cast<unsigned>(flag)) != 0;
}

} // namespace

UICollectionView::UICollectionView(CGRect frame, std::shared_ptr<UICollectionViewLayout> layout)
    : UIScrollView(frame), layout_(std::move(layout)) {
    if (!layout_) {
        foundation::raiseError("UICollectionView", "a collection view needs a layout");
    }
    // A layout keeps a single back pointer, so one already set to another view is refused rather
    // than overwritten.
    if (layout_->collectionView_) {
        foundation::raiseError("UICollectionView", "the layout already serves another collection view");
    }
    layout_->collectionView_ = this;
    // Marked unprepared so that the first use prepares it for this view.
    layout_->prepared_ = false;
}

UICollectionView::~UICollectionView() {
    // Clears the back pointer only if it still names this view.
    if (layout_->collectionView_ == this) {
        layout_->collectionView_ = nullptr;
    }
}

void UICollectionView::setDataSource(std::weak_ptr<UICollectionViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    // Counts from the old source are stale; the next use or layout pass reloads them.
    needsReload_ = true;
    setNeedsLayout();
}

void UICollectionView::setDelegate(std::weak_ptr<UICollectionViewDelegate> delegate) {
    UIScrollView::setDelegate(delegate);
    delegate_ = std::move(delegate);
    layout_->invalidateLayout();
}

// --- Reuse

void UICollectionView::registerClassForCellWithReuseIdentifier(CellFactory factory, const std::string& identifier) {
    cellQueue_.registerFactory(identifier, std::move(factory));
}

void UICollectionView::registerClassForCellWithReuseIdentifier(const std::string& nativeClassName,
                                                               const std::string& identifier) {
    cellQueue_.registerNativeClass(nativeClassName, identifier, UIKitClasses::registry());
}

std::shared_ptr<UICollectionViewCell> UICollectionView::dequeueReusableCellWithReuseIdentifier(
    const std::string& identifier, const NSIndexPath& indexPath) {
    // The frame is looked up before a cell is taken, so an item the view lacks raises with no cell
    // dequeued.
    CGRect frame = attributesOf(indexPath).frame;
    std::shared_ptr<UICollectionViewCell> cell = cellQueue_.dequeue(identifier);
    cell->setFrame(frame);
    // A reused cell was deselected by prepareForReuse; this restores the mark for the selected
    // item.
    cell->setSelected(selected_ == indexPath);
    return cell;
}

// --- Data

void UICollectionView::reloadData() {
    // Cleared first, so a data source that asks this view for its counts while answering does not
    // start a reload inside this one.
    needsReload_ = false;
    auto dataSource = dataSource_.lock();
    // No data source gives no sections; an unanswered section count means one, and negative counts
    // become zero.
    int sections = dataSource ? std::max(0, dataSource->numberOfSectionsInCollectionView(*this).value_or(1)) : 0;
    itemCounts_.clear();
    for (int section = 0; section < sections; ++section) {
        itemCounts_.push_back(std::max(0, dataSource->collectionViewNumberOfItemsInSection(*this, section)));
    }
    // Every cell goes back to the queue, since its index path may no longer exist; cells with an
    // identifier stay as hidden subviews.
    for (auto& [indexPath, cell] : visible_) {
        cellQueue_.recycle(cell, *this);
    }
    visible_.clear();
    // The selected path may not exist in the new data, so it is dropped.
    selected_.reset();
    layout_->invalidateLayout();
}

void UICollectionView::loadIfNeeded() {
    if (needsReload_) {
        reloadData();
    }
}

int UICollectionView::numberOfSections() {
    loadIfNeeded();
    return static_cast<int>(itemCounts_.size());
}

int UICollectionView::numberOfItemsInSection(int section) {
    if (section < 0 || section >= numberOfSections()) {
        foundation::raiseError("UICollectionView", "the collection view has no section " + std::to_string(section));
    }
    return itemCounts_[section];
}

void UICollectionView::prepareLayoutIfNeeded() {
    loadIfNeeded();
    CGSize size = bounds().size;
    // Skips preparation while the layout stays marked prepared for the same bounds size; a resize
    // alone forces a new pass.
    if (layout_->prepared_ && preparedSize_ == size) {
        return;
    }
    layout_->prepareLayout();
    layout_->prepared_ = true;
    preparedSize_ = size;
    // Content size follows each preparation, so the scroll range matches the new layout.
    setContentSize(layout_->collectionViewContentSize());
}

UICollectionViewLayoutAttributes UICollectionView::attributesOf(const NSIndexPath& indexPath) {
    prepareLayoutIfNeeded();
    auto attributes = layout_->layoutAttributesForItemAtIndexPath(indexPath);
    if (!attributes) {
        // The layout's answer decides whether the item exists, so callers use this to check index
        // paths too.
        foundation::raiseError("UICollectionView", "the collection view has no " + describe(indexPath));
    }
    return *attributes;
}

// --- Updates

void UICollectionView::performBatchUpdates(const std::function<void()>& updates,
                                           std::function<void(bool finished)> completion) {
    // A batch inside a batch adds to it.
    bool outermost = !batch_;
    if (outermost) {
        batch_.emplace();
    }
    try {
        if (updates) {
            updates();
        }
    } catch (...) {
        // An updates block that throws discards everything told in this batch, and the view keeps
        // its old counts.
        if (outermost) {
            batch_.reset();
        }
        throw;
    }
    if (outermost) {
        // Moved out and reset before applying, so insertions made during applyUpdates or the
        // layout pass start a batch of their own.
        Updates told = std::move(*batch_);
        batch_.reset();
        // Counts never heard before cannot be updated: they are loaded as
        // they are now.
        if (needsReload_) {
            reloadData();
        } else {
            applyUpdates(told);
        }
        prepareLayoutIfNeeded();
        // Left alone while a scroll animates or the user drags, so the update does not move
        // content the scroll is moving.
        if (!isScrollAnimating() && !isDragging()) {
            // Content that shrank under the offset brings the offset back.
            CGPoint offset = contentOffset();
            CGPoint maximum = maximumContentOffset();
            setContentOffset({std::min(offset.x, maximum.x), std::min(offset.y, maximum.y)});
        }
        layoutSubviews();
    }
    // Every call, nested ones too, schedules its completion through an animation with an empty
    // animations block.
    animateWithDuration(kUpdateAnimationDuration, {}, std::move(completion));
}

void UICollectionView::insertItemsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths) {
    // Outside a batch the call wraps itself in one, which re-enters here with batch_ set and then
    // applies at once.
    if (!batch_) {
        performBatchUpdates([&] { insertItemsAtIndexPaths(indexPaths); }, {});
        return;
    }
    // Kept as told, in any order; validity and duplicates are checked only when the batch applies.
    batch_->inserted.insert(batch_->inserted.end(), indexPaths.begin(), indexPaths.end());
}

void UICollectionView::deleteItemsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths) {
    if (!batch_) {
        performBatchUpdates([&] { deleteItemsAtIndexPaths(indexPaths); }, {});
        return;
    }
    batch_->deleted.insert(batch_->deleted.end(), indexPaths.begin(), indexPaths.end());
}

void UICollectionView::applyUpdates(const Updates& updates) {
    auto dataSource = dataSource_.lock();
    int sections = dataSource ? std::max(0, dataSource->numberOfSectionsInCollectionView(*this).value_or(1)) : 0;
    // Updates cannot add or remove sections; a different count is refused after a reload.
    if (sections != static_cast<int>(itemCounts_.size())) {
        refuseUpdate("the number of sections changed from " + std::to_string(itemCounts_.size()) + " to " +
               std::to_string(sections));
    }

    std::vector<std::set<int>> deleted(static_cast<std::size_t>(sections));
    std::vector<std::set<int>> inserted(static_cast<std::size_t>(sections));
    std::vector<int> counts(static_cast<std::size_t>(sections));
    for (int section = 0; section < sections; ++section) {
        counts[section] = std::max(0, dataSource->collectionViewNumberOfItemsInSection(*this, section));
    }
    // Records an item in its section's set after checking it against the given counts; a path told
    // twice counts once.
    auto mark = [&](const NSIndexPath& indexPath, std::vector<std::set<int>>& marks, const std::vector<int>& within,
                    const char* what) {
        int section = indexPath.section();
        if (section < 0 || section >= sections || indexPath.item() < 0 || indexPath.item() >= within[section]) {
            refuseUpdate(std::string("there is no ") + describe(indexPath) + " to " + what);
        }
        marks[section].insert(indexPath.item());
    };
    // Deletions are checked against the counts before the batch, insertions against the fresh
    // counts.
    for (const NSIndexPath& indexPath : updates.deleted) {
        mark(indexPath, deleted, itemCounts_, "delete");
    }
    for (const NSIndexPath& indexPath : updates.inserted) {
        mark(indexPath, inserted, counts, "insert");
    }

    // Per section, the new index of each old item; -1 for one deleted. The
    // items that stay keep their order and fill the places not inserted.
    std::vector<std::vector<int>> newIndexes(static_cast<std::size_t>(sections));
    for (int section = 0; section < sections; ++section) {
        int before = itemCounts_[section];
        // Example: 5 items before, 2 deleted and 3 inserted, so the data source must now report 6.
        int expected = before - static_cast<int>(deleted[section].size()) + static_cast<int>(inserted[section].size());
        if (counts[section] != expected) {
            refuseUpdate("section " + std::to_string(section) + " has " + std::to_string(counts[section]) +
                   " items, but " + std::to_string(expected) + " were expected (" + std::to_string(before) +
                   " before, " + std::to_string(deleted[section].size()) + " deleted, " +
                   std::to_string(inserted[section].size()) + " inserted)");
        }
        auto& indexes = newIndexes[section];
        indexes.assign(static_cast<std::size_t>(before), -1);
        int next = 0;
        // Example: before 5, deleted {1, 3}, inserted {0, 2}: old 0 goes to 1, old 2 to 3, old 4
        // to 4, giving [1, -1, 3, -1, 4].
        for (int item = 0; item < before; ++item) {
            if (deleted[section].contains(item)) {
                continue;
            }
            // Skips new indexes taken by insertions, which are never given to an old item.
            while (inserted[section].contains(next)) {
                ++next;
            }
            indexes[item] = next++;
        }
    }

    std::map<NSIndexPath, std::shared_ptr<UICollectionViewCell>> visible;
    // Cells of deleted items go back to the queue; the rest are re-keyed at their new paths
    // without asking the data source again.
    for (auto& [indexPath, cell] : visible_) {
        if (auto now = moved(indexPath, newIndexes)) {
            visible.emplace(*now, cell);
        } else {
            cellQueue_.recycle(cell, *this);
        }
    }
    visible_ = std::move(visible);
    if (selected_) {
        selected_ = moved(*selected_, newIndexes);
    }
    // Committed only after every check passed; on a refusal, refuseUpdate's reload sets the counts
    // instead.
    itemCounts_ = std::move(counts);
    layout_->invalidateLayout();
}

void UICollectionView::refuseUpdate(const std::string& problem) {
    // Reloaded before raising, so the counts, cells and selection match the data source for
    // whoever catches the Error.
    reloadData();
    foundation::raiseError("UICollectionView", "invalid update: " + problem);
}

std::optional<NSIndexPath> UICollectionView::moved(const NSIndexPath& indexPath,
                                                   const std::vector<std::vector<int>>& newIndexes) const {
    // The path must lie within the counts newIndexes was built from; -1 marks a deleted item.
    int now = newIndexes[indexPath.section()][indexPath.item()];
    return now < 0 ? std::nullopt : std::optional(NSIndexPath::forItem(now, indexPath.section()));
}

// --- Scrolling and selection

void UICollectionView::scrollToItemAtIndexPath(const NSIndexPath& indexPath, UICollectionViewScrollPosition position,
                                               bool animated) {
    CGRect frame = attributesOf(indexPath).frame;
    CGSize size = bounds().size;
    CGPoint target = contentOffset();
    // Each axis takes its first matching flag in the order shown, and an axis without a flag keeps
    // the current offset; for a frame from x 300 to 400 in bounds 200 wide, CenteredHorizontally
    // gives 350 - 100 = 250.
    if (has(position, UICollectionViewScrollPosition::Left)) {
        target.x = frame.minX();
    } else if (has(position, UICollectionViewScrollPosition::CenteredHorizontally)) {
        target.x = frame.midX() - size.width / 2;
    } else if (has(position, UICollectionViewScrollPosition::Right)) {
        target.x = frame.maxX() - size.width;
    }
    if (has(position, UICollectionViewScrollPosition::Top)) {
        target.y = frame.minY();
    } else if (has(position, UICollectionViewScrollPosition::CenteredVertically)) {
        target.y = frame.midY() - size.height / 2;
    } else if (has(position, UICollectionViewScrollPosition::Bottom)) {
        target.y = frame.maxY() - size.height;
    }
    setContentOffset(clampedOffset(target), animated);
}

void UICollectionView::selectItemAtIndexPath(const std::optional<NSIndexPath>& indexPath, bool animated,
                                             UICollectionViewScrollPosition position) {
    if (indexPath) {
        // Called only so that an unknown item raises before the selection changes.
        attributesOf(*indexPath);
    }
    markSelected(indexPath);
    if (indexPath && position != UICollectionViewScrollPosition::None) {
        scrollToItemAtIndexPath(*indexPath, position, animated);
    }
}

void UICollectionView::markSelected(const std::optional<NSIndexPath>& indexPath) {
    // The old cell is cleared only when it is on screen; cells placed later read selected_
    // instead.
    if (selected_ && selected_ != indexPath) {
        if (auto previous = cellForItemAtIndexPath(*selected_)) {
            previous->setSelected(false);
        }
    }
    selected_ = indexPath;
    if (indexPath) {
        if (auto cell = cellForItemAtIndexPath(*indexPath)) {
            cell->setSelected(true);
        }
    }
}

std::vector<NSIndexPath> UICollectionView::indexPathsForSelectedItems() const {
    return selected_ ? std::vector<NSIndexPath>{*selected_} : std::vector<NSIndexPath>{};
}

bool UICollectionView::contentTapped(CGPoint point) {
    // visible_ is ordered by index path, so where frames overlap the lowest path takes the tap.
    for (const auto& [indexPath, cell] : visible_) {
        if (cell->frame().contains(point)) {
            // The cell is selected before the delegate hears of it; the copy
            // of the path outlives the cell's place in the map.
            NSIndexPath tapped = indexPath;
            markSelected(tapped);
            if (auto delegate = delegate_.lock()) {
                // The delegate may let go of this view; it stays alive for the call.
                auto keep = shared_from_this();
                delegate->collectionViewDidSelectItemAtIndexPath(*this, tapped);
            }
            return true;
        }
    }
    // Returns whether a cell took the tap.
    return false;
}

// --- Cells on screen

std::shared_ptr<UICollectionViewCell> UICollectionView::cellForItemAtIndexPath(const NSIndexPath& indexPath) const {
    auto found = visible_.find(indexPath);
    return found == visible_.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<UICollectionViewCell>> UICollectionView::visibleCells() const {
    std::vector<std::shared_ptr<UICollectionViewCell>> cells;
    cells.reserve(visible_.size());
    for (const auto& [indexPath, cell] : visible_) {
        cells.push_back(cell);
    }
    return cells;
}

std::optional<NSIndexPath> UICollectionView::indexPathForCell(const UICollectionViewCell& cell) const {
    for (const auto& [indexPath, visible] : visible_) {
        if (visible.get() == &cell) {
            return indexPath;
        }
    }
    return std::nullopt;
}

void UICollectionView::layoutSubviews() {
    prepareLayoutIfNeeded();
    UIScrollView::layoutSubviews();
    std::vector<UICollectionViewLayoutAttributes> onScreen = layout_->layoutAttributesForElementsInRect(bounds());
    std::set<NSIndexPath> wanted;
    for (const auto& attributes : onScreen) {
        wanted.insert(attributes.indexPath);
    }
    // Cells that left the screen are recycled before new ones are placed, so placeCell can reuse
    // them in this same pass.
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (wanted.contains(it->first)) {
            ++it;
        } else {
            cellQueue_.recycle(it->second, *this);
            it = visible_.erase(it);
        }
    }
    for (const auto& attributes : onScreen) {
        auto found = visible_.find(attributes.indexPath);
        if (found != visible_.end()) {
            // Kept cells only take their new frames; the data source is asked only for items
            // without a cell.
            found->second->setFrame(attributes.frame);
        } else {
            placeCell(attributes);
        }
    }
}

void UICollectionView::placeCell(const UICollectionViewLayoutAttributes& attributes) {
    auto dataSource = dataSource_.lock();
    // Without a data source no cell can be made, so the item stays empty.
    if (!dataSource) {
        return;
    }
    // answer hands back to the queue every cell the data source dequeued but did not return, even
    // when it throws.
    std::shared_ptr<UICollectionViewCell> cell = cellQueue_.answer(
        [&] { return dataSource->collectionViewCellForItemAtIndexPath(*this, attributes.indexPath); }, *this);
    if (!cell) {
        foundation::raiseError("UICollectionView",
                               "the data source gave no cell for " + describe(attributes.indexPath));
    }
    cell->setFrame(attributes.frame);
    cell->setSelected(selected_ == attributes.indexPath);
    // Recycled cells were hidden and left in place, so a reused one is shown again and added only
    // when it is not already a subview.
    cell->setHidden(false);
    if (cell->superview() != this) {
        addSubview(cell);
    }
    visible_[attributes.indexPath] = std::move(cell);
}

} // namespace vantrel::uikit
