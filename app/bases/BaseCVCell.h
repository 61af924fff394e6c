#pragma once

#include "platform/runtime/ClassRegistry.h"
#include "app/bases/ItemCell.h"
#include "platform/uikit/UIKit.h"

#include <string_view>

namespace vantrel::ui {

// Base of the collection items. Its margins are a field that a derived cell
// may overwrite in SetupViews; disposal cleans its item up and lets it go.
template <std::derived_from<core::ViewModelBase> TItem>
class BaseCVCell : public ItemCell<TItem, uikit::UICollectionViewCell, true> {
public:
    using ItemCell<TItem, uikit::UICollectionViewCell, true>::ItemCell;

    uikit::UIEdgeInsets Insets{10, 10, 10, 10};

    void dispose() override {
        if (const std::shared_ptr<TItem> item = this->Item()) {
            item->Cleanup();
        }
        this->ReleaseItem();
        uikit::UICollectionViewCell::dispose();
    }

protected:
    uikit::UIEdgeInsets ContainerInsets() const override { return Insets; }
};

// The one native class that stands for every BaseCVCell, whatever its type arguments.
struct BaseCVCellClass {
    static constexpr std::string_view NativeName = "Vantrel_UI_BaseCVCell_1";
    static void Register(runtime::ClassRegistry& registry);
};

} // namespace vantrel::ui
