#pragma once

#include "platform/foundation/NSObject.h"
#include "platform/uikit/drawing/UIColor.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vantrel::uikit {

class UIImage;
class UIView;

enum class UIBarButtonItemStyle : int {
    Plain = 0,
    Done = 2,
};

// A button of a navigation bar. An item with a title or an image is shown
// as a button that the bar makes and that performs the item's action when
// tapped; an item with a custom view is shown as that view, which handles
// its own touches (a UIButton's handlers get the tap). The bar reads the
// item anew at each of its layout passes. Made with std::make_shared.
class UIBarButtonItem : public foundation::NSObject {
public:
    using Action = std::function<void(UIBarButtonItem& sender)>;

    UIBarButtonItem(std::string title, UIBarButtonItemStyle style, Action action = {});
    UIBarButtonItem(std::shared_ptr<UIImage> image, UIBarButtonItemStyle style, Action action = {});
    explicit UIBarButtonItem(std::shared_ptr<UIView> customView);

    const std::string& title() const { return title_; }
    const std::shared_ptr<UIImage>& image() const { return image_; }
    UIBarButtonItemStyle style() const { return style_; }
    const std::shared_ptr<UIView>& customView() const { return customView_; }

    // The tint of the view that shows the item; the bar's until set.
    const std::optional<UIColor>& tintColor() const { return tintColor_; }
    void setTintColor(std::optional<UIColor> color) { tintColor_ = std::move(color); }

    // Target-action: none makes a tap do nothing.
    const Action& action() const { return action_; }
    void setAction(Action action) { action_ = std::move(action); }

private:
    std::string title_;
    std::shared_ptr<UIImage> image_;
    UIBarButtonItemStyle style_ = UIBarButtonItemStyle::Plain;
    std::shared_ptr<UIView> customView_;
    std::optional<UIColor> tintColor_;
    Action action_;
};

} // namespace vantrel::uikit
