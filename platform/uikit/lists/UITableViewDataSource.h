#pragma once

#include "platform/foundation/NSIndexPath.h"

#include <memory>
#include <optional>

namespace vantrel::uikit {

class UITableView;
class UITableViewCell;

// What a table view asks about the rows it shows. Required questions are
// pure; an optional one returns nullopt unless the data source answers it,
// and the table view then takes its default (see UIScrollViewDelegate for
// why these are C++ interfaces).
class UITableViewDataSource {
public:
    virtual ~UITableViewDataSource() = default;

    virtual int tableViewNumberOfRowsInSection(UITableView& tableView, int section) = 0;
    // Usually a cell from tableView.dequeueReusableCellWithIdentifier; never none.
    virtual std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(
        UITableView& tableView, const foundation::NSIndexPath& indexPath) = 0;

    // Optional; one section when not answered.
    virtual std::optional<int> numberOfSectionsInTableView(UITableView& /*tableView*/) { return std::nullopt; }
};

} // namespace vantrel::uikit
