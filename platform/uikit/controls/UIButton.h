#pragma once

#include "platform/uikit/UIEdgeInsets.h"
#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/drawing/NSAttributedString.h"
#include "platform/uikit/drawing/UIImage.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace vantrel::uikit {

// A control showing a title, an image, or both, over an optional background
// image stretched across its bounds. Looks are kept per state; the button
// shows the normal state's. The title is drawn by titleLabel() (the system
// font of 16 points, centred, white until a title colour is set) and the image
// by imageView(), aspect-fit within the bounds less imageEdgeInsets; template
// images are drawn in the button's tint.
class UIButton : public UIControl {
public:
    UIButton();
    explicit UIButton(CGRect frame);

    void setTitle(std::optional<std::string> title, UIControlState state = UIControlState::Normal);
    std::optional<std::string> titleForState(UIControlState state) const;
    void setTitleColor(std::optional<UIColor> color, UIControlState state = UIControlState::Normal);
    std::optional<UIColor> titleColorForState(UIControlState state) const;
    // Shown in place of the plain title; its font and colour win over the
    // title label's font and the title colour.
    void setAttributedTitle(std::shared_ptr<const NSAttributedString> title,
                            UIControlState state = UIControlState::Normal);
    std::shared_ptr<const NSAttributedString> attributedTitleForState(UIControlState state) const;
    void setImage(std::shared_ptr<UIImage> image, UIControlState state = UIControlState::Normal);
    std::shared_ptr<UIImage> imageForState(UIControlState state) const;
    void setBackgroundImage(std::shared_ptr<UIImage> image, UIControlState state = UIControlState::Normal);
    std::shared_ptr<UIImage> backgroundImageForState(UIControlState state) const;

    const UIEdgeInsets& imageEdgeInsets() const { return imageEdgeInsets_; }
    void setImageEdgeInsets(UIEdgeInsets insets);

    UILabel& titleLabel() { return *titleLabel_; }
    const UILabel& titleLabel() const { return *titleLabel_; }
    UIImageView& imageView() { return *imageView_; }
    const UIImageView& imageView() const { return *imageView_; }

    void layoutSubviews() override;
    void drawRect(cairo_t* context, CGRect bounds) override;

private:
    template <class T>
    using PerState = std::map<UIControlState, T>;

    template <class T>
    static T forState(const PerState<T>& looks, UIControlState state);
    // Shows the normal state's title and image in the two subviews.
    void updateContent();

    PerState<std::optional<std::string>> titles_;
    PerState<std::optional<UIColor>> titleColors_;
    PerState<std::shared_ptr<const NSAttributedString>> attributedTitles_;
    PerState<std::shared_ptr<UIImage>> images_;
    PerState<std::shared_ptr<UIImage>> backgroundImages_;
    UIEdgeInsets imageEdgeInsets_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIImageView> imageView_;
};

} // namespace vantrel::uikit
