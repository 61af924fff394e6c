#include "platform/uikit/controls/UIImageView.h"

namespace vantrel::uikit {

UIImageView::UIImageView() : UIImageView(CGRect{}) {}

UIImageView::UIImageView(CGRect frame) : UIView(frame) {
    setUserInteractionEnabled(false);
}

UIImageView::UIImageView(std::shared_ptr<UIImage> image)
    : UIImageView(CGRect{{0, 0}, image ? image->size() : CGSize{}}) {
    image_ = std::move(image);
}

void UIImageView::setImage(std::shared_ptr<UIImage> image) {
    image_ = std::move(image);
    invalidateIntrinsicContentSize();
}

CGSize UIImageView::intrinsicContentSize() const {
    if (!image_) {
        return UIView::intrinsicContentSize();
    }
    return image_->size();
}

void UIImageView::drawRect(cairo_t* context, CGRect bounds) {
    if (image_) {
        image_->drawInRect(context, contentRectForMode(contentMode(), image_->size(), bounds), tintColor());
    }
}

} // namespace vantrel::uikit
