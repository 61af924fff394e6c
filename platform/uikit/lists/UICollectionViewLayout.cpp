/*
 * Marks the layout unprepared and asks its collection view, when it has one, for a layout pass.
 */
#include "platform/uikit/lists/UICollectionViewLayout.h"

#include "platform/uikit/lists/UICollectionView.h"

namespace vantrel::uikit {

UICollectionViewLayout::~UICollectionViewLayout() = default;

void UICollectionViewLayout::invalidateLayout() {
    prepared_ = false;
    if (collectionView_) {
        collectionView_->setNeedsLayout();
    }
}

} // namespace vantrel::uikit
