/*
 * Shows rows in sections, with each row kept as a flat index. sectionStarts_ holds the flat index
 * where each section starts, with the total row count last. rowOffsets_ holds the top of each flat
 * row, with the content height last. reloadData rebuilds both from the data source and delegate.
 * layoutSubviews runs a pending reload, then keeps one cell in visible_ for each row that meets
 * the bounds: it recycles the others through cellQueue_ and asks the data source for new ones.
 * Touches on the content highlight a cell, and taps select it and notify the delegate.
 */
#include "platform/uikit/lists/UITableView.h"

#include "platform/foundation/Error.h"
#include "platform/uikit/UIKitClasses.h"

#include <algorithm>

namespace vantrel::uikit {

using foundation::NSIndexPath;

namespace {

std::string describe(const NSIndexPath& indexPath) {
    return "row " + std::to_string(indexPath.row()) + " of section " + std::to_string(indexPath.section());
}

} // namespace

UITableView::UITableView() : UITableView(CGRect{}) {}

UITableView::UITableView(CGRect frame) : UIScrollView(frame) {}

UITableView::~UITableView() = default;

void UITableView::setDataSource(std::weak_ptr<UITableViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    // The reload waits for the next layout pass, so setting several things in a row reloads once.
    needsReload_ = true;
    setNeedsLayout();
}

void UITableView::setDelegate(std::weak_ptr<UITableViewDelegate> delegate) {
    // Kept in both places: the base class uses it for scroll notices, delegate_ for the table's
    // own questions.
    UIScrollView::setDelegate(delegate);
    delegate_ = std::move(delegate);
}

void UITableView::setRowHeight(CGFloat height) {
    rowHeight_ = height;
    needsReload_ = true;
    setNeedsLayout();
}

// --- Reuse

void UITableView::registerClassForCellReuseIdentifier(CellFactory factory, const std::string& identifier) {
    cellQueue_.registerFactory(identifier, std::move(factory));
}

void UITableView::registerClassForCellReuseIdentifier(const std::string& nativeClassName,
                                                      const std::string& identifier) {
    cellQueue_.registerNativeClass(nativeClassName, identifier, UIKitClasses::registry());
}

std::shared_ptr<UITableViewCell> UITableView::dequeueReusableCellWithIdentifier(const std::string& identifier,
                                                                                const NSIndexPath& indexPath) {
    // flatIndex raises for a path the table does not have. The frame and selected state are set
    // before the cell is returned, so it comes out ready to configure.
    CGRect rect = rectAt(flatIndex(indexPath));
    std::shared_ptr<UITableViewCell> cell = cellQueue_.dequeue(identifier);
    cell->setFrame(rect);
    cell->setSelected(selectedRow_ == indexPath);
    return cell;
}

void UITableView::registerClassForHeaderFooterViewReuseIdentifier(HeaderFooterFactory factory,
                                                                  const std::string& identifier) {
    headerFooterQueue_.registerFactory(identifier, std::move(factory));
}

void UITableView::registerClassForHeaderFooterViewReuseIdentifier(const std::string& nativeClassName,
                                                                  const std::string& identifier) {
    headerFooterQueue_.registerNativeClass(nativeClassName, identifier, UIKitClasses::registry());
}

// --- Data

void UITableView::reloadData() {
    needsReload_ = false;
    auto dataSource = dataSource_.lock();
    auto delegate = delegate_.lock();

    // No data source means no sections. One that does not answer the section count gets 1, and
    // negative counts become 0.
    int sections = dataSource ? std::max(0, dataSource->numberOfSectionsInTableView(*this).value_or(1)) : 0;
    sectionStarts_.assign(1, 0);
    for (int section = 0; section < sections; ++section) {
        int rows = std::max(0, dataSource->tableViewNumberOfRowsInSection(*this, section));
        // Example: sections of 2, 0 and 3 rows give sectionStarts_ = [0, 2, 2, 5].
        sectionStarts_.push_back(sectionStarts_.back() + rows);
    }

    // One question per row, asked again at every reload: heights may follow
    // anything, the width of the text that a row shows for one.
    rowOffsets_.resize(static_cast<std::size_t>(totalRows()) + 1);
    rowOffsets_[0] = 0;
    int flat = 0;
    for (int section = 0; section < sections; ++section) {
        for (int row = 0; row < sectionStarts_[section + 1] - sectionStarts_[section]; ++row, ++flat) {
            CGFloat height = rowHeight_;
            if (delegate) {
                height = delegate->tableViewHeightForRowAtIndexPath(*this, NSIndexPath::forRow(row, section))
                             .value_or(rowHeight_);
            }
            // Negative heights count as 0. Example: heights 44, -5 and 60 give offsets 0, 44, 44,
            // 104.
            rowOffsets_[flat + 1] = rowOffsets_[flat] + std::max<CGFloat>(0, height);
        }
    }

    // Every visible cell is recycled and the selection dropped, since the rows they stood for may
    // no longer exist.
    for (auto& [index, cell] : visible_) {
        cellQueue_.recycle(cell, *this);
    }
    visible_.clear();
    selectedRow_.reset();
    setContentSize({bounds().width(), rowOffsets_.back()});
    setNeedsLayout();
}

int UITableView::numberOfRowsInSection(int section) const {
    if (section < 0 || section >= numberOfSections()) {
        // Raises for a section the table does not have.
        foundation::raiseError("UITableView", "the table has no section " + std::to_string(section));
    }
    return sectionStarts_[section + 1] - sectionStarts_[section];
}

std::optional<int> UITableView::findFlatIndex(const NSIndexPath& indexPath) const {
    int section = indexPath.section();
    if (section < 0 || section >= numberOfSections() || indexPath.row() < 0 ||
        indexPath.row() >= sectionStarts_[section + 1] - sectionStarts_[section]) {
        return std::nullopt;
    }
    // Example: with starts [0, 2, 2, 5], row 1 of section 2 is flat row 3. Unlike flatIndex, an
    // unknown path gives none here instead of raising.
    return sectionStarts_[section] + indexPath.row();
}

int UITableView::flatIndex(const NSIndexPath& indexPath) const {
    std::optional<int> flat = findFlatIndex(indexPath);
    if (!flat) {
        foundation::raiseError("UITableView", "the table has no " + describe(indexPath));
    }
    return *flat;
}

NSIndexPath UITableView::indexPathAt(int flat) const {
    // The last section that starts at or before the row; empty sections
    // share their start with the next one and so are passed over.
    auto after = std::upper_bound(sectionStarts_.begin(), sectionStarts_.end() - 1, flat);
    // Example: with starts [0, 2, 2, 5], flat row 2 finds section 2 and row 0, so the empty
    // section 1 is skipped. Flat row 1 finds section 0 and row 1.
    int section = static_cast<int>(after - sectionStarts_.begin()) - 1;
    return NSIndexPath::forRow(flat - sectionStarts_[section], section);
}

CGRect UITableView::rectAt(int flat) const {
    // Each row spans the full width of the bounds.
    return {0, rowOffsets_[flat], bounds().width(), rowOffsets_[flat + 1] - rowOffsets_[flat]};
}

CGRect UITableView::rectForRowAtIndexPath(const NSIndexPath& indexPath) const {
    return rectAt(flatIndex(indexPath));
}

// --- Cells on screen

std::shared_ptr<UITableViewCell> UITableView::cellForRowAtIndexPath(const NSIndexPath& indexPath) const {
    std::optional<int> flat = findFlatIndex(indexPath);
    if (!flat) {
        return nullptr;
    }
    // Only rows on screen have cells, so a valid row that is off screen also gives null.
    auto found = visible_.find(*flat);
    return found == visible_.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<UITableViewCell>> UITableView::visibleCells() const {
    std::vector<std::shared_ptr<UITableViewCell>> cells;
    cells.reserve(visible_.size());
    for (const auto& [flat, cell] : visible_) {
        cells.push_back(cell);
    }
    return cells;
}

std::optional<NSIndexPath> UITableView::indexPathForCell(const UITableViewCell& cell) const {
    // A linear search over the visible cells, so a cell not shown gives none.
    for (const auto& [flat, visible] : visible_) {
        if (visible.get() == &cell) {
            return indexPathAt(flat);
        }
    }
    return std::nullopt;
}

void UITableView::layoutSubviews() {
    // The reload comes first, so the offsets read below match the data.
    if (needsReload_) {
        reloadData();
    }
    if (contentSize().width != this->bounds().width()) {
        // The width is set before the scroll view's own layout, so the offset is clamped against
        // the content size for the new bounds.
        setContentSize({this->bounds().width(), rowOffsets_.back()});
    }
    UIScrollView::layoutSubviews();
    CGRect bounds = this->bounds();

    // The rows that meet the bounds: from the one holding the top edge to
    // the last one that starts above the bottom edge.
    int rows = totalRows();
    auto top = std::upper_bound(rowOffsets_.begin(), rowOffsets_.begin() + rows, bounds.minY());
    // Example: offsets [0, 44, 88, 132] and bounds 50 to 100 give first 1 and last 3. A top above
    // 0, as in a bounce, gives first 0.
    int first = std::max(0, static_cast<int>(top - rowOffsets_.begin()) - 1);
    auto bottom = std::lower_bound(rowOffsets_.begin(), rowOffsets_.begin() + rows, bounds.maxY());
    int last = static_cast<int>(bottom - rowOffsets_.begin());
    // Without this, an empty table, bounds scrolled past the content or a zero height would still
    // keep the last row as first.
    if (rows == 0 || rowOffsets_.back() <= bounds.minY() || bounds.height() <= 0) {
        first = last = 0;
    }

    // Rows that left the bounds are recycled. Kept cells are reframed, since the width or heights
    // may have changed.
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (it->first < first || it->first >= last) {
            cellQueue_.recycle(it->second, *this);
            it = visible_.erase(it);
        } else {
            it->second->setFrame(rectAt(it->first));
            ++it;
        }
    }
    for (int flat = first; flat < last; ++flat) {
        if (!visible_.contains(flat)) {
            placeCellForRow(flat);
        }
    }
}

void UITableView::placeCellForRow(int flat) {
    auto dataSource = dataSource_.lock();
    // Without a data source no cell can be made, and the row stays empty.
    if (!dataSource) {
        return;
    }
    NSIndexPath indexPath = indexPathAt(flat);
    std::shared_ptr<UITableViewCell> cell =
        cellQueue_.answer([&] { return dataSource->tableViewCellForRowAtIndexPath(*this, indexPath); }, *this);
    if (!cell) {
        // Raises when the data source answers a row without a cell.
        foundation::raiseError("UITableView", "the data source gave no cell for " + describe(indexPath));
    }
    cell->setFrame(rectAt(flat));
    cell->setSelected(selectedRow_ == indexPath);
    cell->setHidden(false);
    // A reused cell may already be a subview; it is added only when it is not.
    if (cell->superview() != this) {
        addSubview(cell);
    }
    visible_[flat] = std::move(cell);
}

// --- Selection

std::optional<int> UITableView::rowWithCellAt(CGPoint point) const {
    // Points are in the content's coordinates, the same ones the cell frames use.
    for (const auto& [flat, cell] : visible_) {
        if (cell->frame().contains(point)) {
            return flat;
        }
    }
    return std::nullopt;
}

void UITableView::contentTouchBegan(CGPoint point) {
    // Clears the highlight of any earlier touch first.
    contentTouchCancelled();
    if (auto flat = rowWithCellAt(point)) {
        const auto& cell = visible_.at(*flat);
        cell->setHighlighted(true);
        // Held weakly, so a cell that is let go is not kept alive for the highlight.
        touchedCell_ = cell;
    }
}

void UITableView::contentTouchCancelled() {
    if (auto cell = touchedCell_.lock()) {
        cell->setHighlighted(false);
    }
    touchedCell_.reset();
}

bool UITableView::contentTapped(CGPoint point) {
    contentTouchCancelled();
    std::optional<int> flat = rowWithCellAt(point);
    if (!flat) {
        return false;
    }
    selectRowByTap(*flat);
    return true;
}

void UITableView::selectRowByTap(int flat) {
    NSIndexPath indexPath = indexPathAt(flat);
    // Only a previous row still on screen has a cell to unselect. An off-screen one gets its state
    // from selectedRow_ when it is placed again.
    if (selectedRow_ && *selectedRow_ != indexPath) {
        if (auto previous = cellForRowAtIndexPath(*selectedRow_)) {
            previous->setSelected(false);
        }
    }
    selectedRow_ = indexPath;
    // flat came from a visible cell, so visible_ holds it.
    visible_.at(flat)->setSelected(true);
    if (auto delegate = delegate_.lock()) {
        // The delegate may let go of this table; it stays alive for the call.
        auto keep = shared_from_this();
        delegate->tableViewDidSelectRowAtIndexPath(*this, indexPath);
    }
}

} // namespace vantrel::uikit
