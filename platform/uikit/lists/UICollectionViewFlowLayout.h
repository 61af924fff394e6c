#pragma once

#include "platform/uikit/UIEdgeInsets.h"
#include "platform/uikit/lists/UICollectionViewLayout.h"

#include <vector>

namespace vantrel::uikit {

enum class UICollectionViewScrollDirection : int {
    Vertical = 0,
    Horizontal = 1,
};

// Items in lines across the scroll direction: a vertical layout fills rows
// from left to right and stacks them downwards, a horizontal one fills
// columns from top to bottom and lines them up to the right. A line takes
// items while they fit the view's width (height) less the section insets;
// a line of one item has it centred, a line of several spreads them from
// edge to edge, at least the interitem spacing apart. Items are centred
// within the line's depth; lines are the line spacing apart and sections
// follow one another, each inside its insets. Item sizes come from the
// collection view's delegate when it answers
// UICollectionViewDelegateFlowLayout, else itemSize.
class UICollectionViewFlowLayout : public UICollectionViewLayout {
public:
    UICollectionViewScrollDirection scrollDirection() const { return scrollDirection_; }
    void setScrollDirection(UICollectionViewScrollDirection direction);
    CGFloat minimumLineSpacing() const { return minimumLineSpacing_; }
    void setMinimumLineSpacing(CGFloat spacing);
    CGFloat minimumInteritemSpacing() const { return minimumInteritemSpacing_; }
    void setMinimumInteritemSpacing(CGFloat spacing);
    CGSize itemSize() const { return itemSize_; }
    void setItemSize(CGSize size);
    UIEdgeInsets sectionInset() const { return sectionInset_; }
    void setSectionInset(UIEdgeInsets inset);

    void prepareLayout() override;
    CGSize collectionViewContentSize() const override { return contentSize_; }
    std::vector<UICollectionViewLayoutAttributes> layoutAttributesForElementsInRect(CGRect rect) const override;
    std::optional<UICollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(
        const foundation::NSIndexPath& indexPath) const override;

private:
    UICollectionViewScrollDirection scrollDirection_ = UICollectionViewScrollDirection::Vertical;
    CGFloat minimumLineSpacing_ = 10;
    CGFloat minimumInteritemSpacing_ = 10;
    CGSize itemSize_{50, 50};
    UIEdgeInsets sectionInset_;

    // The frame of every item, by section, as the last preparation found them.
    std::vector<std::vector<CGRect>> frames_;
    CGSize contentSize_;
};

} // namespace vantrel::uikit
