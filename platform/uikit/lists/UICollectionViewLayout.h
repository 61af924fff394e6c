#pragma once

#include "platform/foundation/NSIndexPath.h"
#include "platform/foundation/NSObject.h"
#include "platform/uikit/CGGeometry.h"

#include <optional>
#include <vector>

namespace vantrel::uikit {

class UICollectionView;

// Where one item goes in a collection view's content.
struct UICollectionViewLayoutAttributes {
    foundation::NSIndexPath indexPath;
    CGRect frame;
};

// Decides where the items of a collection view go. The collection view
// prepares its layout before it reads it, whenever the layout was
// invalidated (by a reload, a batch of updates, a change of the view's size
// or invalidateLayout); between preparations the answers stay the same.
// Serves one collection view, which holds it by std::shared_ptr.
class UICollectionViewLayout : public foundation::NSObject {
public:
    ~UICollectionViewLayout() override;

    // The collection view made with this layout; none before, or once it has gone.
    UICollectionView* collectionView() const { return collectionView_; }
    // The next use prepares the layout again.
    void invalidateLayout();

    // --- For subclasses. prepareLayout reads the collection view's counts
    // and bounds; the readers below answer from what it found.
    virtual void prepareLayout() {}
    virtual CGSize collectionViewContentSize() const = 0;
    // The items whose frames meet the rectangle, in index order.
    virtual std::vector<UICollectionViewLayoutAttributes> layoutAttributesForElementsInRect(CGRect rect) const = 0;
    // None for an item the collection view does not have.
    virtual std::optional<UICollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(
        const foundation::NSIndexPath& indexPath) const = 0;

private:
    friend class UICollectionView;

    UICollectionView* collectionView_ = nullptr;
    bool prepared_ = false;
};

} // namespace vantrel::uikit
