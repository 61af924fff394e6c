/*
 * A cell whose content view starts at the cell's size and is set to its bounds on each layout
 * pass; preparing for reuse only clears the selection.
 */
#include "platform/uikit/lists/UICollectionViewCell.h"

namespace vantrel::uikit {

UICollectionViewCell::UICollectionViewCell() : UICollectionViewCell(CGRect{}) {}

UICollectionViewCell::UICollectionViewCell(CGRect frame)
    : UIView(frame), contentView_(std::make_shared<UIView>(CGRect{{0, 0}, frame.size})) {
    addSubview(contentView_);
}

UICollectionViewCell::~UICollectionViewCell() = default;

void UICollectionViewCell::prepareForReuse() {
    setSelected(false);
}

void UICollectionViewCell::layoutSubviews() {
    contentView_->setFrame(bounds());
}

} // namespace vantrel::uikit
