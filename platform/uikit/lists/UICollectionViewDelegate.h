#pragma once

#include "platform/foundation/NSIndexPath.h"
#include "platform/uikit/lists/UIScrollViewDelegate.h"

namespace vantrel::uikit {

class UICollectionView;

// What a collection view tells the object that manages its items. Notices do
// nothing unless overridden.
class UICollectionViewDelegate : public virtual UIScrollViewDelegate {
public:
    // The user selected the item; its cell is marked selected already.
    virtual void collectionViewDidSelectItemAtIndexPath(UICollectionView& /*collectionView*/,
                                                        const foundation::NSIndexPath& /*indexPath*/) {}
};

} // namespace vantrel::uikit
