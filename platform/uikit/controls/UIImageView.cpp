/*
 * Draws one image within the view's bounds, placed by contentMode through contentRectForMode and
 * passed the view's tint colour for drawing. drawRect and prepareToDraw find the image's place the
 * same way through imageRect, so an image prepared ahead at a scale matches what is later drawn.
 */
#include "platform/uikit/controls/UIImageView.h"

#include "platform/uikit/drawing/GraphicsContext.h"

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
    // The intrinsic size is the image's size, so layouts depending on it must be redone.
    invalidateIntrinsicContentSize();
}

CGSize UIImageView::intrinsicContentSize() const {
    if (!image_) {
        return UIView::intrinsicContentSize();
    }
    return image_->size();
}

CGRect UIImageView::imageRect(CGRect bounds) const {
    // Needs image_ to be set; drawRect and prepareToDraw both check it before calling.
    return contentRectForMode(contentMode(), image_->size(), bounds);
}

void UIImageView::drawRect(GraphicsContext& context, CGRect bounds) {
    if (image_) {
        context.drawImage(*image_, imageRect(bounds), tintColor());
    }
}

void UIImageView::prepareToDraw(CGFloat scale) const {
    if (image_) {
        image_->prepareToDrawInRect(imageRect(bounds()), scale);
    }
}

} // namespace vantrel::uikit
