#pragma once

#include "platform/foundation/NSIndexPath.h"
#include "platform/uikit/lists/ReuseQueue.h"
#include "platform/uikit/lists/UIScrollView.h"
#include "platform/uikit/lists/UITableViewCell.h"
#include "platform/uikit/lists/UITableViewDataSource.h"
#include "platform/uikit/lists/UITableViewDelegate.h"
#include "platform/uikit/lists/UITableViewHeaderFooterView.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::uikit {

enum class UITableViewCellSeparatorStyle : int {
    None = 0,
    SingleLine = 1,
};

// A vertical list of rows in sections, as tall as the data source says, of
// which only the rows on screen have cells. A reload asks the data source for
// the counts and the delegate for every row's height and keeps the rows'
// offsets, so that finding the rows on screen costs no cell and no question;
// the layout pass then asks for a cell for each row that came on screen and
// keeps the cells that left it for reuse. Made with std::make_shared. Main
// thread only.
class UITableView : public UIScrollView {
public:
    static constexpr CGFloat kDefaultRowHeight = 44;

    using CellFactory = std::function<std::shared_ptr<UITableViewCell>()>;
    using HeaderFooterFactory = std::function<std::shared_ptr<UITableViewHeaderFooterView>()>;

    UITableView();
    explicit UITableView(CGRect frame);
    ~UITableView() override;

    // --- Data source and delegate, not owned. Until reloadData is called the
    // next layout pass loads the data.
    std::shared_ptr<UITableViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<UITableViewDataSource> dataSource);
    // Also the scroll view's delegate.
    std::shared_ptr<UITableViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<UITableViewDelegate> delegate);

    // The height of a row whose height the delegate does not answer.
    CGFloat rowHeight() const { return rowHeight_; }
    void setRowHeight(CGFloat height);
    // Kept for those who set it; rows are drawn without separator lines.
    UITableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(UITableViewCellSeparatorStyle style) { separatorStyle_ = style; }

    // --- Reuse. A class registered for an identifier makes the cells of that
    // identifier: a factory, or a class of the native class registry whose
    // cells are made around new native objects. Raises an Error for a native
    // class the registry does not know.
    void registerClassForCellReuseIdentifier(CellFactory factory, const std::string& identifier);
    void registerClassForCellReuseIdentifier(const std::string& nativeClassName, const std::string& identifier);
    // A free cell of the identifier, or a new one of its class, sized to the
    // row. Raises an Error for an identifier without a class or a row the
    // table does not have.
    std::shared_ptr<UITableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier,
                                                                       const foundation::NSIndexPath& indexPath);
    // Section headers and footers are registered the same way; the table asks
    // no questions about them and so shows none.
    void registerClassForHeaderFooterViewReuseIdentifier(HeaderFooterFactory factory, const std::string& identifier);
    void registerClassForHeaderFooterViewReuseIdentifier(const std::string& nativeClassName,
                                                         const std::string& identifier);

    // --- Data. A reload asks again for the counts and every row's height,
    // hands every cell back for reuse and clears the selection; the next
    // layout pass asks for the cells on screen.
    void reloadData();
    int numberOfSections() const { return static_cast<int>(sectionStarts_.size()) - 1; }
    // Raises an Error for a section the table does not have.
    int numberOfRowsInSection(int section) const;
    // In the table's content. Raises an Error for a row the table does not have.
    CGRect rectForRowAtIndexPath(const foundation::NSIndexPath& indexPath) const;

    // --- Cells on screen: those of the rows that meet the bounds after the
    // last layout pass.
    // None for a row without a cell on screen.
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const foundation::NSIndexPath& indexPath) const;
    // In row order.
    std::vector<std::shared_ptr<UITableViewCell>> visibleCells() const;
    std::optional<foundation::NSIndexPath> indexPathForCell(const UITableViewCell& cell) const;

    // --- Selection: a row's cell is highlighted while a touch rests on it;
    // a tap on it selects the row (one at a time), marks its cell selected
    // and then tells the delegate. The selection lasts until the next reload.
    const std::optional<foundation::NSIndexPath>& indexPathForSelectedRow() const { return selectedRow_; }

    void layoutSubviews() override;

protected:
    void contentTouchBegan(CGPoint point) override;
    void contentTouchCancelled() override;
    bool contentTapped(CGPoint point) override;

private:
    // Rows are numbered across sections, in order, from 0. None for a row
    // the table does not have, which flatIndex raises an Error for.
    std::optional<int> findFlatIndex(const foundation::NSIndexPath& indexPath) const;
    int flatIndex(const foundation::NSIndexPath& indexPath) const;
    foundation::NSIndexPath indexPathAt(int flat) const;
    CGRect rectAt(int flat) const;
    int totalRows() const { return sectionStarts_.empty() ? 0 : sectionStarts_.back(); }

    void placeCellForRow(int flat);
    // The row whose cell is on screen at the point of the content, if any.
    std::optional<int> rowWithCellAt(CGPoint point) const;
    void selectRowByTap(int flat);

    std::weak_ptr<UITableViewDataSource> dataSource_;
    std::weak_ptr<UITableViewDelegate> delegate_;
    CGFloat rowHeight_ = kDefaultRowHeight;
    UITableViewCellSeparatorStyle separatorStyle_ = UITableViewCellSeparatorStyle::SingleLine;

    ReuseQueue<UITableViewCell> cellQueue_;
    ReuseQueue<UITableViewHeaderFooterView> headerFooterQueue_;

    bool needsReload_ = true;
    // The flat index of each section's first row, and the row count after them all.
    std::vector<int> sectionStarts_{0};
    // The top of each row in the content, and the content's height after them all.
    std::vector<CGFloat> rowOffsets_{0};
    // Cells on screen by flat row index.
    std::map<int, std::shared_ptr<UITableViewCell>> visible_;
    std::optional<foundation::NSIndexPath> selectedRow_;
    std::weak_ptr<UITableViewCell> touchedCell_;
};

} // namespace vantrel::uikit
