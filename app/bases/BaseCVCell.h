#pragma once

#include "app/bases/ItemCell.h"
#include "platform/uikit/lists/UICollectionViewCell.h"

namespace vantrel::ui {

// Base of the collection items. Its margins are a field that a derived cell
// may overwrite in SetupViews; disposal cleans its item up and lets it go.
template <std::derived_from<core::ViewModelBase> TItem>
class BaseCVCell : public ItemCell<TItem, uikit::UICollectionViewCell> {
public:
    using ItemCell<TItem, uikit::UICollectionViewCell>::ItemCell;

    uikit::UIEdgeInsets Insets{10, 10, 10, 10};

    void dispose() override {
        if (const std::shared_ptr<TItem>& item = this->Item()) {
            item->Cleanup();
        }
        this->ReleaseItem();
        uikit::UICollectionViewCell::dispose();
    }

protected:
    uikit::UIEdgeInsets ContainerInsets() const override { return Insets; }
};

} // namespace vantrel::ui
