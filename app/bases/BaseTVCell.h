#pragma once

#include "platform/runtime/ClassRegistry.h"
#include "app/bases/ItemCell.h"
#include "platform/uikit/UIKit.h"

#include <string_view>

namespace vantrel::ui {

// Base of the table rows; its margins are the derived cell's. It refers to
// its item without owning it, and disposal leaves the item alone.
template <std::derived_from<core::ViewModelBase> TItem>
class BaseTVCell : public ItemCell<TItem, uikit::UITableViewCell, false> {
public:
    using ItemCell<TItem, uikit::UITableViewCell, false>::ItemCell;

    virtual void SetInsets(uikit::UIEdgeInsets insets) = 0;
    virtual uikit::UIEdgeInsets Insets() const = 0;

protected:
    uikit::UIEdgeInsets ContainerInsets() const override { return Insets(); }
};

// The one native class that stands for every BaseTVCell, whatever its type arguments.
struct BaseTVCellClass {
    static constexpr std::string_view NativeName = "Vantrel_UI_BaseTVCell_1";
    static void Register(runtime::ClassRegistry& registry);
};

} // namespace vantrel::ui
