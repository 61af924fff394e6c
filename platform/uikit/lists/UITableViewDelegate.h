#pragma once

#include "platform/foundation/NSIndexPath.h"
#include "platform/uikit/CGGeometry.h"
#include "platform/uikit/lists/UIScrollViewDelegate.h"

#include <optional>

namespace vantrel::uikit {

class UITableView;

// What a table view asks of, and tells, the object that manages its rows.
// Optional questions return nullopt unless answered; notices do nothing
// unless overridden.
class UITableViewDelegate : public virtual UIScrollViewDelegate {
public:
    // Asked for every row at every reload, never remembered between reloads;
    // the table view's rowHeight when not answered.
    virtual std::optional<CGFloat> tableViewHeightForRowAtIndexPath(
        UITableView& /*tableView*/, const foundation::NSIndexPath& /*indexPath*/) {
        return std::nullopt;
    }

    // The user selected the row; its cell is selected already.
    virtual void tableViewDidSelectRowAtIndexPath(UITableView& /*tableView*/,
                                                  const foundation::NSIndexPath& /*indexPath*/) {}
};

} // namespace vantrel::uikit
