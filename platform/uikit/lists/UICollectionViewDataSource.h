#pragma once

#include "platform/foundation/NSIndexPath.h"

#include <memory>
#include <optional>

namespace vantrel::uikit {

class UICollectionView;
class UICollectionViewCell;

// What a collection view asks about the items it shows. Required questions
// are pure; an optional one returns nullopt unless the data source answers
// it, and the collection view then takes its default (see
// UIScrollViewDelegate for why these are C++ interfaces).
class UICollectionViewDataSource {
public:
    virtual ~UICollectionViewDataSource() = default;

    virtual int collectionViewNumberOfItemsInSection(UICollectionView& collectionView, int section) = 0;
    // Usually a cell from collectionView.dequeueReusableCellWithReuseIdentifier; never none.
    virtual std::shared_ptr<UICollectionViewCell> collectionViewCellForItemAtIndexPath(
        UICollectionView& collectionView, const foundation::NSIndexPath& indexPath) = 0;

    // Optional; one section when not answered.
    virtual std::optional<int> numberOfSectionsInCollectionView(UICollectionView& /*collectionView*/) {
        return std::nullopt;
    }
};

} // namespace vantrel::uikit
