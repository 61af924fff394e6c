/*
 * Lays out a collection view's items in lines across its scroll direction and answers where each
 * item sits. prepareLayout does all the work: it reads the view's counts, bounds and per-item
 * sizes, then fills frames_ with one frame per item, section by section, and sets contentSize_.
 * The two attribute readers and the content size only look up those stored results, so they answer
 * from the last preparation until the next one. Each setter stores its value and invalidates the
 * layout, so the change shows after the next preparation.
 */
#include "platform/uikit/lists/UICollectionViewFlowLayout.h"

#include "platform/uikit/lists/UICollectionView.h"
#include "platform/uikit/lists/UICollectionViewDelegateFlowLayout.h"

#include <algorithm>

namespace vantrel::uikit {

using foundation::NSIndexPath;

namespace {

// Open rectangles: items that only touch the edge of a rectangle are not in it.
bool meet(CGRect a, CGRect b) {
    return a.minX() < b.maxX() && a.maxX() > b.minX() && a.minY() < b.maxY() && a.maxY() > b.minY();
}

} // namespace

// The setters below all follow one pattern: store the value, then invalidate, so the stored frames
// are rebuilt on the next preparation and not at once.
void UICollectionViewFlowLayout::setScrollDirection(UICollectionViewScrollDirection direction) {
    scrollDirection_ = direction;
    invalidateLayout();
}

void UICollectionViewFlowLayout::setMinimumLineSpacing(CGFloat spacing) {
    minimumLineSpacing_ = spacing;
    invalidateLayout();
}

void UICollectionViewFlowLayout::setMinimumInteritemSpacing(CGFloat spacing) {
    minimumInteritemSpacing_ = spacing;
    invalidateLayout();
}

void UICollectionViewFlowLayout::setItemSize(CGSize size) {
    itemSize_ = size;
    invalidateLayout();
}

void UICollectionViewFlowLayout::setSectionInset(UIEdgeInsets inset) {
    sectionInset_ = inset;
    invalidateLayout();
}

void UICollectionViewFlowLayout::prepareLayout() {
    // Cleared first, so with no collection view the layout has no items and a zero content size
    // instead of stale frames.
    frames_.clear();
    contentSize_ = {};
    UICollectionView* view = collectionView();
    if (!view) {
        return;
    }
    // Null when the delegate does not adopt the flow-layout interface; every item then keeps
    // itemSize_.
    auto delegate = std::dynamic_pointer_cast<UICollectionViewDelegateFlowLayout>(view->delegate());

    // Worked out along the scroll direction ("depth", where lines follow one
    // another) and across it (where items follow one another in a line).
    bool vertical = scrollDirection_ == UICollectionViewScrollDirection::Vertical;
    auto depthOf = [vertical](CGSize size) { return vertical ? size.height : size.width; };
    auto acrossOf = [vertical](CGSize size) { return vertical ? size.width : size.height; };
    CGFloat insetBefore = vertical ? sectionInset_.top : sectionInset_.left;
    CGFloat insetAfter = vertical ? sectionInset_.bottom : sectionInset_.right;
    CGFloat insetAcross = vertical ? sectionInset_.left : sectionInset_.top;
    CGSize viewSize = view->bounds().size;
    // The room a line may fill across the scroll direction. For example, a vertical layout in a
    // 320-wide view with left and right insets of 10 leaves 300.
    CGFloat available = acrossOf(viewSize) - insetAcross - (vertical ? sectionInset_.right : sectionInset_.bottom);

    CGFloat depth = 0;
    for (int section = 0; section < view->numberOfSections(); ++section) {
        int count = view->numberOfItemsInSection(section);
        std::vector<CGSize> sizes(static_cast<std::size_t>(count), itemSize_);
        if (delegate) {
            for (int item = 0; item < count; ++item) {
                sizes[item] = delegate->collectionViewLayoutSizeForItemAtIndexPath(*view, *this,
                                                                                   NSIndexPath::forItem(item, section))
                                  .value_or(itemSize_);
            }
        }

        // One frame per item, filled in line by line below; the index of each frame is its item
        // number.
        std::vector<CGRect>& frames = frames_.emplace_back(static_cast<std::size_t>(count));
        depth += insetBefore;
        for (int first = 0; first < count;) {
            // The line takes items while they fit; its first one always.
            int end = first;
            CGFloat used = 0;
            CGFloat lineDepth = 0;
            while (end < count) {
                // Spacing is counted only before the second and later items in a line. The first
                // item is taken even when it is wider than available. Example: available 300,
                // items 100 wide, spacing 10: used goes 100, then 210, and the third item would
                // make 320, so the line holds two.
                CGFloat extent = acrossOf(sizes[end]) + (end > first ? minimumInteritemSpacing_ : 0);
                if (end > first && used + extent > available) {
                    break;
                }
                used += extent;
                lineDepth = std::max(lineDepth, depthOf(sizes[end]));
                ++end;
            }
            // Line spacing separates lines within a section; the first line of a section follows
            // the section inset instead.
            if (first > 0) {
                depth += minimumLineSpacing_;
            }

            int inLine = end - first;
            CGFloat across = insetAcross;
            CGFloat gap = 0;
            if (inLine == 1) {
                // A lone item is centred. Example: item 100 wide, available 300: it starts 100
                // past the inset.
                across += (available - acrossOf(sizes[first])) / 2;
            } else {
                CGFloat itemsAcross = used - minimumInteritemSpacing_ * (inLine - 1);
                // The leftover room is shared between the gaps. Continuing the two-item example:
                // itemsAcross is 210 - 10 = 200, gap is (300 - 200) / 1 = 100. The items start at
                // inset + 0 and inset + 200, and the second ends at the far edge.
                gap = (available - itemsAcross) / (inLine - 1);
            }
            for (int item = first; item < end; ++item) {
                CGSize size = sizes[item];
                // Centres the item within the tallest item of its line. Example: line depth 80,
                // item depth 50: it starts 15 into the line.
                CGFloat itemDepth = depth + (lineDepth - depthOf(size)) / 2;
                // The same values are placed on swapped axes for a horizontal layout.
                frames[item] = vertical ? CGRect{across, itemDepth, size.width, size.height}
                                        : CGRect{itemDepth, across, size.width, size.height};
                across += acrossOf(size) + gap;
            }
            depth += lineDepth;
            first = end;
        }
        depth += insetAfter;
    }
    // The content matches the view across the scroll direction, and its depth is the sum of all
    // lines, spacings and insets.
    contentSize_ = vertical ? CGSize{viewSize.width, depth} : CGSize{depth, viewSize.height};
}

// Checks every stored frame against the rectangle, section by section and item by item, so results
// come in index order.
std::vector<UICollectionViewLayoutAttributes> UICollectionViewFlowLayout::layoutAttributesForElementsInRect(
    CGRect rect) const {
    std::vector<UICollectionViewLayoutAttributes> found;
    for (std::size_t section = 0; section < frames_.size(); ++section) {
        for (std::size_t item = 0; item < frames_[section].size(); ++item) {
            if (meet(frames_[section][item], rect)) {
                found.push_back({NSIndexPath::forItem(static_cast<int>(item), static_cast<int>(section)),
                                 frames_[section][item]});
            }
        }
    }
    return found;
}

std::optional<UICollectionViewLayoutAttributes> UICollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(
    const NSIndexPath& indexPath) const {
    int section = indexPath.section();
    int item = indexPath.item();
    // Returns none for paths outside what the last preparation stored, including any path when no
    // preparation found a collection view.
    if (section < 0 || section >= static_cast<int>(frames_.size()) || item < 0 ||
        item >= static_cast<int>(frames_[section].size())) {
        return std::nullopt;
    }
    return UICollectionViewLayoutAttributes{indexPath, frames_[section][item]};
}

} // namespace vantrel::uikit
