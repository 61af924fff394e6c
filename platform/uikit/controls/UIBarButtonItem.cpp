/*
 * Each constructor fills either a title or an image with a style and an optional action, or only a
 * custom view, which keeps the Plain style and no action.
 */
#include "platform/uikit/controls/UIBarButtonItem.h"

#include "platform/uikit/UIView.h"
#include "platform/uikit/drawing/UIImage.h"

namespace vantrel::uikit {

UIBarButtonItem::UIBarButtonItem(std::string title, UIBarButtonItemStyle style, Action action)
    : title_(std::move(title)), style_(style), action_(std::move(action)) {}

UIBarButtonItem::UIBarButtonItem(std::shared_ptr<UIImage> image, UIBarButtonItemStyle style, Action action)
    : image_(std::move(image)), style_(style), action_(std::move(action)) {}

UIBarButtonItem::UIBarButtonItem(std::shared_ptr<UIView> customView) : customView_(std::move(customView)) {}

} // namespace vantrel::uikit
