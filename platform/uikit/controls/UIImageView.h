#pragma once

#include "platform/uikit/UIView.h"
#include "platform/uikit/drawing/UIImage.h"

#include <memory>

namespace vantrel::uikit {

// A view that draws an image placed by its content mode; a template image is
// drawn in the view's tint colour. Touches pass through it unless user
// interaction is turned on. Without an image it draws nothing of its own.
class UIImageView : public UIView {
public:
    UIImageView();
    explicit UIImageView(CGRect frame);
    // Sized to the image.
    explicit UIImageView(std::shared_ptr<UIImage> image);

    const std::shared_ptr<UIImage>& image() const { return image_; }
    void setImage(std::shared_ptr<UIImage> image);

    // The image's size; none without an image.
    CGSize intrinsicContentSize() const override;

    void drawRect(GraphicsContext& context, CGRect bounds) override;
    bool drawsOnePicture() const override { return true; }
    void prepareToDraw(CGFloat scale) const override;

private:
    // Where the image is drawn within the bounds.
    CGRect imageRect(CGRect bounds) const;

    std::shared_ptr<UIImage> image_;
};

} // namespace vantrel::uikit
