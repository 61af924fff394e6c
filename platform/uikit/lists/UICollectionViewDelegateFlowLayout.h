#pragma once

#include "platform/foundation/NSIndexPath.h"
#include "platform/uikit/CGGeometry.h"
#include "platform/uikit/lists/UICollectionViewDelegate.h"

#include <optional>

namespace vantrel::uikit {

class UICollectionViewLayout;

// The questions a flow layout asks the delegate of its collection view, when
// the delegate adopts this interface. Optional questions return nullopt
// unless answered.
class UICollectionViewDelegateFlowLayout : public UICollectionViewDelegate {
public:
    // Asked for every item each time the layout is prepared (after a reload,
    // a batch of updates or a change of the view's size); the layout's
    // itemSize when not answered.
    virtual std::optional<CGSize> collectionViewLayoutSizeForItemAtIndexPath(
        UICollectionView& /*collectionView*/, UICollectionViewLayout& /*layout*/,
        const foundation::NSIndexPath& /*indexPath*/) {
        return std::nullopt;
    }
};

} // namespace vantrel::uikit
