#pragma once

#include "app/bases/ItemCell.h"
#include "platform/uikit/lists/UITableViewCell.h"

namespace vantrel::ui {

// Base of the table rows; its margins are the derived cell's. Disposal
// leaves the item alone.
template <std::derived_from<core::ViewModelBase> TItem>
class BaseTVCell : public ItemCell<TItem, uikit::UITableViewCell> {
public:
    using ItemCell<TItem, uikit::UITableViewCell>::ItemCell;

    virtual void SetInsets(uikit::UIEdgeInsets insets) = 0;
    virtual uikit::UIEdgeInsets Insets() const = 0;

protected:
    uikit::UIEdgeInsets ContainerInsets() const override { return Insets(); }
};

} // namespace vantrel::ui
