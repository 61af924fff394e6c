/*
 * Builds the navigation bar's contents from its stack of items: the top item's title in a centred
 * label, a back slot filled from the item below, and a right slot from the top item's right bar
 * button item. Items point back to the bar weakly, and their setters call showItems, which marks
 * the bar for layout. layoutSubviews then refreshes each slot through fill and install, keeping a
 * button the bar made while it shows the same item. The background is drawn by drawBackground both
 * here and in the Backdrop view, so the strip and the bar look alike.
 */
#include "platform/uikit/controls/UINavigationBar.h"

#include "platform/uikit/UIScreen.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/controls/UIBarButtonItem.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UINavigationItem.h"
#include "platform/uikit/drawing/GraphicsContext.h"
#include "platform/uikit/drawing/UIImage.h"

#include <algorithm>

namespace vantrel::uikit {
namespace {

const UIColor kStandardBarColor = UIColor::colorWithWhite(0.97, 1);
const UIColor kHairlineColor = UIColor::colorWithWhite(0, 0.3);
constexpr CGFloat kHairlineWidth = 0.5;
constexpr CGFloat kStandardTitleSize = 17;
// Drawn before the title of a back button the bar makes.
constexpr const char* kBackChevron = "\u2039";
// The title of a made back button when the item below has none.
constexpr const char* kStandardBackTitle = "Back";

} // namespace

class UINavigationBar::Backdrop : public UIView {
public:
    explicit Backdrop(const UINavigationBar& bar) : bar_(bar) { setUserInteractionEnabled(false); }

    // Draws any area it is asked for with the bar's background, so each change to the bar's looks
    // must redraw it as well.
    void drawRect(GraphicsContext& context, CGRect area) override { bar_.drawBackground(context, area); }

private:
    // The bar owns its backdrop.
    const UINavigationBar& bar_;
};

// Starts as wide as the main screen and kHeight tall. Only the title label is added now; the item
// views are added by layout, and the backdrop is never made a subview here.
UINavigationBar::UINavigationBar()
    : UIView(CGRect(0, 0, UIScreen::mainScreen().bounds().width(), kHeight)),
      titleLabel_(std::make_shared<UILabel>()), backdrop_(std::make_shared<Backdrop>(*this)) {
    setClipsToBounds(true);
    titleLabel_->setTextAlignment(NSTextAlignment::Center);
    titleLabel_->setFont(UIFont::systemFontOfSize(kStandardTitleSize));
    addSubview(titleLabel_);
}

UINavigationBar::~UINavigationBar() = default;

void UINavigationBar::setItems(std::vector<std::shared_ptr<UINavigationItem>> items, bool animated) {
    // A leaving item forgets its bar only if that bar is this one, so an item already moved to
    // another bar keeps that link.
    for (auto& former : items_) {
        if (former->bar_.lock().get() == this) {
            former->bar_.reset();
        }
    }
    items_ = std::move(items);
    // The bar must be owned by a shared_ptr, or self is null and the items have no bar to notify.
    auto self = std::static_pointer_cast<UINavigationBar>(weak_from_this().lock());
    for (auto& item : items_) {
        item->bar_ = self;
    }
    showItems(animated);
}

UINavigationItem* UINavigationBar::topItem() const {
    return items_.empty() ? nullptr : items_.back().get();
}

UINavigationItem* UINavigationBar::backItem() const {
    // The second item from the top: for items A, B, C it is B.
    return items_.size() < 2 ? nullptr : items_[items_.size() - 2].get();
}

const std::shared_ptr<UIImage>& UINavigationBar::backgroundImageForBarMetrics(UIBarMetrics) const {
    // One image serves every metrics value.
    return backgroundImage_;
}

void UINavigationBar::setBackgroundImage(std::shared_ptr<UIImage> image, UIBarMetrics) {
    backgroundImage_ = std::move(image);
    backgroundChanged();
}

void UINavigationBar::backgroundChanged() {
    // The backdrop beneath the status bar draws the same background.
    setNeedsDisplay();
    backdrop_->setNeedsDisplay();
}

void UINavigationBar::setTitleTextAttributes(TextAttributes attributes) {
    titleTextAttributes_ = std::move(attributes);
    // The attributes reach the title label only in layout.
    setNeedsLayout();
}

void UINavigationBar::showItems(bool animated) {
    setNeedsLayout();
    if (animated) {
        // Running the layout pass inside the animation animates the frame changes it makes;
        // without animation, the pass waits for the next layout cycle.
        animateWithDuration(UIViewController::kTransitionDuration, [this] { layoutIfNeeded(); });
    }
}

// --- Layout

void UINavigationBar::layoutSubviews() {
    // Each setter tells this bar to lay out again, so only changes are set.
    UINavigationItem* top = topItem();
    std::string title = top ? top->title() : std::string();
    if (titleLabel_->text() != title) {
        titleLabel_->setText(std::move(title));
    }
    UIFont font = titleTextAttributes_.font.value_or(UIFont::systemFontOfSize(kStandardTitleSize));
    if (!(titleLabel_->font() == font)) {
        titleLabel_->setFont(std::move(font));
    }
    // Set on every pass, since setTextColor only redraws the label and asks for no layout.
    titleLabel_->setTextColor(titleTextAttributes_.foregroundColor.value_or(UIColor::blackColor()));

    // The slots are filled before sizing, since sizeOf reads the buttons' current titles and
    // images.
    updateBackSlot();
    updateRightSlot();

    CGRect area = bounds();
    CGFloat leading = 0;
    CGFloat trailing = 0;
    if (back_.view) {
        CGSize size = sizeOf(back_);
        // Items are centred vertically: a 44-point button in a 44-point bar sits at y 0.
        back_.view->setFrame({kMargin, (area.height() - size.height) / 2, size.width, size.height});
        leading = kMargin + size.width;
    }
    if (right_.view) {
        CGSize size = sizeOf(right_);
        right_.view->setFrame(
            {area.width() - kMargin - size.width, (area.height() - size.height) / 2, size.width, size.height});
        trailing = kMargin + size.width;
    }
    // The title stays centred in the bar between the items.
    CGFloat inset = std::max(leading, trailing) + kMargin;
    // Using the larger end on both sides keeps the title centred. A 60-point back button and no
    // right item give an inset of 8 + 60 + 8 = 76 on each side, which leaves 223 points for the
    // title in a 375-point bar. A negative width is clamped to 0.
    titleLabel_->setFrame({inset, 0, std::max<CGFloat>(0, area.width() - 2 * inset), area.height()});
}

void UINavigationBar::updateBackSlot() {
    // Kept so that install can remove the old view once the slot holds another.
    std::shared_ptr<UIView> former = back_.view;
    UINavigationItem* below = backItem();
    if (!below) {
        back_ = {};
    } else {
        const auto& item = below->backBarButtonItem();
        std::weak_ptr<UIView> weakSelf = weak_from_this();
        // The slot is keyed by the back item when there is one, else by the item below, so a
        // change in either makes a new button. The tap holds the bar weakly, because the button
        // lives inside the bar and a strong capture would keep the bar alive through its own
        // child.
        fill(back_, item ? static_cast<const void*>(item.get()) : below, item, [weakSelf] {
            auto self = std::static_pointer_cast<UINavigationBar>(weakSelf.lock());
            if (self && self->onBack_) {
                self->onBack_();
            }
        });
        // Only buttons the bar made get titles; a custom view is shown as it is.
        if (back_.made) {
            std::string title = item ? item->title() : below->title();
            // The standard title is used only when the item below has neither a title nor a back
            // item; a back item with an empty title leaves only the chevron.
            if (!item && title.empty()) {
                title = kStandardBackTitle;
            }
            auto& button = static_cast<UIButton&>(*back_.view);
            // The chevron alone, or the chevron, a space and then the title.
            std::string shown = title.empty() ? kBackChevron : std::string(kBackChevron) + " " + title;
            if (button.titleForState(UIControlState::Normal) != shown) {
                button.setTitle(std::move(shown));
            }
        }
    }
    install(back_, former);
}

void UINavigationBar::updateRightSlot() {
    std::shared_ptr<UIView> former = right_.view;
    UINavigationItem* top = topItem();
    std::shared_ptr<UIBarButtonItem> item = top ? top->rightBarButtonItem() : nullptr;
    if (!item) {
        right_ = {};
    } else {
        // The item is held weakly, and its action is copied before the call, so an action that
        // replaces or drops the item still runs to its end.
        std::weak_ptr<UIBarButtonItem> weakItem = item;
        fill(right_, item.get(), item, [weakItem] {
            auto tapped = weakItem.lock();
            if (tapped && tapped->action()) {
                auto action = tapped->action();
                action(*tapped);
            }
        });
        if (right_.made) {
            auto& button = static_cast<UIButton&>(*right_.view);
            if (button.titleForState(UIControlState::Normal) != item->title()) {
                button.setTitle(item->title());
            }
            if (button.imageForState(UIControlState::Normal) != item->image()) {
                button.setImage(item->image());
            }
        }
    }
    install(right_, former);
}

void UINavigationBar::fill(Slot& slot, const void* shows, const std::shared_ptr<UIBarButtonItem>& item,
                           std::function<void()> tap) {
    // A custom view replaces the slot on every pass and is marked as not made.
    if (item && item->customView()) {
        slot = {shows, item->customView(), false};
    } else if (slot.shows != shows || !slot.made) {
        auto button = std::make_shared<UIButton>();
        button->addTarget([tap = std::move(tap)](UIControl&) { tap(); }, UIControlEvents::TouchUpInside);
        slot = {shows, std::move(button), true};
    }
    if (item && item->tintColor()) {
        slot.view->setTintColor(item->tintColor());
    }
    if (slot.made) {
        // A bar button draws its title in its tint, which it may inherit.
        auto& button = static_cast<UIButton&>(*slot.view);
        UIColor tint = button.tintColor();
        // A made button's title colour follows its tint, which may be inherited; it is set only
        // when the two differ.
        if (button.titleColorForState(UIControlState::Normal) != tint) {
            button.setTitleColor(tint);
        }
    }
}

void UINavigationBar::install(Slot& slot, const std::shared_ptr<UIView>& former) {
    // The former view is removed only while it is still this bar's subview and is not the view the
    // slot now holds.
    if (former && former != slot.view && former->superview() == this) {
        former->removeFromSuperview();
    }
    // Adding only views that are not yet subviews keeps a reused view from being added twice.
    if (slot.view && slot.view->superview() != this) {
        addSubview(slot.view);
    }
}

CGSize UINavigationBar::sizeOf(const Slot& slot) const {
    // A made button is sized from its content. A title 50 wide plus an image 20 wide gives 50 + 20
    // + 16 = 86 by 44; an empty button gets the 44 by 44 minimum.
    if (slot.made) {
        const auto& button = static_cast<const UIButton&>(*slot.view);
        CGFloat content = button.titleLabel().intrinsicContentSize().width;
        if (auto image = button.imageForState(UIControlState::Normal)) {
            content += image->size().width;
        }
        return {std::max(kItemSize, content + 2 * kMargin), kItemSize};
    }
    // A custom view uses its own frame size when both sides are positive, else its intrinsic size,
    // else 44 by 44.
    CGSize own = slot.view->frame().size;
    if (own.width > 0 && own.height > 0) {
        return own;
    }
    CGSize intrinsic = slot.view->intrinsicContentSize();
    if (intrinsic.width > 0 && intrinsic.height > 0) {
        return intrinsic;
    }
    return {kItemSize, kItemSize};
}

// --- Drawing

void UINavigationBar::drawBackground(GraphicsContext& context, CGRect area) const {
    if (backgroundImage_) {
        // A background image fills the whole area.
        context.drawImage(*backgroundImage_, area, tintColor());
    } else {
        context.fillRect(area, barTintColor_.value_or(kStandardBarColor));
    }
}

void UINavigationBar::drawRect(GraphicsContext& context, CGRect area) {
    drawBackground(context, area);
    // The shadow image is drawn at its own height against the bottom edge. Without one, a
    // half-point black line at 30% opacity is drawn.
    if (shadowImage_) {
        CGFloat height = shadowImage_->size().height;
        context.drawImage(*shadowImage_, {area.minX(), area.maxY() - height, area.width(), height}, tintColor());
    } else {
        context.fillRect({area.minX(), area.maxY() - kHairlineWidth, area.width(), kHairlineWidth}, kHairlineColor);
    }
}

} // namespace vantrel::uikit
