#pragma once

#include "platform/uikit/UIView.h"
#include "platform/uikit/drawing/TextAttributes.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vantrel::uikit {

class UIBarButtonItem;
class UIImage;
class UILabel;
class UINavigationItem;

enum class UIBarMetrics : int {
    Default = 0,
};

// The bar across the top of a navigation controller's view. It holds the
// navigation items of the controllers on the stack, bottom to top, and shows
// the top item's title in the middle, its right item at the trailing end and,
// at the leading end, the back button made from the item below the top: that
// item's back item (its custom view as it is, else a button with its title),
// else a button titled with that item's title. A back button the bar makes
// pops the stack when tapped. The bar clips what it shows to its bounds: a
// bar narrower than its items (a closed side menu's) shows none of them.
// Made with std::make_shared.
class UINavigationBar : public UIView {
public:
    static constexpr CGFloat kHeight = 44;
    // Space between the ends of the bar and the items.
    static constexpr CGFloat kMargin = 8;
    // The least width and the height of the buttons the bar makes, and the
    // size given to a custom view that has none of its own.
    static constexpr CGFloat kItemSize = 44;

    UINavigationBar();
    ~UINavigationBar() override;

    const std::vector<std::shared_ptr<UINavigationItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<UINavigationItem>> items, bool animated);
    UINavigationItem* topItem() const;
    UINavigationItem* backItem() const;

    // --- Looks. Drawn under the items: the background image for the default
    // metrics when set (the empty image draws nothing), else the bar tint,
    // else the standard bar colour; then, along the bottom edge, the shadow
    // image when set, else a hairline.
    const std::shared_ptr<UIImage>& backgroundImageForBarMetrics(UIBarMetrics metrics) const;
    void setBackgroundImage(std::shared_ptr<UIImage> image, UIBarMetrics metrics);
    const std::shared_ptr<UIImage>& shadowImage() const { return shadowImage_; }
    void setShadowImage(std::shared_ptr<UIImage> image) {
        shadowImage_ = std::move(image);
        backgroundChanged();
    }
    const std::optional<UIColor>& barTintColor() const { return barTintColor_; }
    void setBarTintColor(std::optional<UIColor> color) {
        barTintColor_ = std::move(color);
        backgroundChanged();
    }
    // The title's font and colour; absent ones are the bar's standard ones.
    const TextAttributes& titleTextAttributes() const { return titleTextAttributes_; }
    void setTitleTextAttributes(TextAttributes attributes);

    // --- What it shows, as laid out by the last layout pass.
    const UILabel& titleLabel() const { return *titleLabel_; }
    // None while there is no such item.
    UIView* backButtonView() const { return back_.view.get(); }
    UIView* rightButtonView() const { return right_.view.get(); }

    // The strip above a bar at the top of the screen, behind the status
    // bar, shown in the bar's background (its colour or image) so that the
    // bar seems to reach the top edge; the navigation controller places it.
    const std::shared_ptr<UIView>& statusBarBackdrop() const { return backdrop_; }

    void layoutSubviews() override;
    void drawRect(GraphicsContext& context, CGRect bounds) override;

private:
    void backgroundChanged();
    class Backdrop;

    void drawBackground(GraphicsContext& context, CGRect area) const;

    friend class UINavigationController;
    friend class UINavigationItem;

    // A view showing a bar button item, kept while it shows the same thing.
    struct Slot {
        const void* shows = nullptr;
        std::shared_ptr<UIView> view;
        // A button the bar made, rather than the item's custom view.
        bool made = false;
    };

    // Lays the items out again, in an animation when asked.
    void showItems(bool animated);
    void updateBackSlot();
    void updateRightSlot();
    void fill(Slot& slot, const void* shows, const std::shared_ptr<UIBarButtonItem>& item,
              std::function<void()> tap);
    void install(Slot& slot, const std::shared_ptr<UIView>& former);
    CGSize sizeOf(const Slot& slot) const;

    std::vector<std::shared_ptr<UINavigationItem>> items_;
    std::shared_ptr<UIImage> backgroundImage_;
    std::shared_ptr<UIImage> shadowImage_;
    std::optional<UIColor> barTintColor_;
    TextAttributes titleTextAttributes_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIView> backdrop_;
    Slot back_;
    Slot right_;
    // What a tap on a back button the bar made does: set by the navigation
    // controller to pop its stack.
    std::function<void()> onBack_;
};

} // namespace vantrel::uikit
