/*
 * Presents a page screen full-screen with a round close button over it, and hands the page back
 * once the screen is dismissed. SetupViews makes the page a child and puts its view beneath the
 * close circle. CreateConstraints pins the page to every edge of the content view and places the
 * circle at its top-right corner. The close button calls Close, which dismisses and then runs
 * DetachContent; that undoes the child link and passes the page to each Closed callback. dispose
 * drops the page reference without disposing the page.
 */
#include "app/screens/ModalFullscreenVC.h"

#include "app/AppClasses.h"
#include "app/AppConstants.h"
#include "app/AppTheme.h"
#include "platform/uikit/UIKitClasses.h"

namespace vantrel::ui {

using namespace uikit;

ModalFullscreenVC::ModalFullscreenVC(std::shared_ptr<UIViewController> content) : content_(std::move(content)) {
    setModalPresentationStyle(UIModalPresentationStyle::BlurOverFullScreen);
}

std::shared_ptr<ModalFullscreenVC> ModalFullscreenVC::Make(std::shared_ptr<UIViewController> content) {
    // Registers the app's native classes before adopting, so that the registry knows the class
    // named NativeName.
    AppClasses::RegisterAll();
    return UIKitClasses::registry().adopt(std::make_unique<ModalFullscreenVC>(std::move(content)), NativeName);
}

void ModalFullscreenVC::SetupViews() {
    contentView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    closeHolder_->setTranslatesAutoresizingMaskIntoConstraints(false);
    closeHolder_->setBackgroundColor(AppTheme::HeaderBackground());
    // This is half the default holder size of 50, so the default holder is a circle;
    // SetCloseHolderSize does not change this radius.
    closeHolder_->layer().setCornerRadius(25);

    closeButton_->setTranslatesAutoresizingMaskIntoConstraints(false);
    if (std::shared_ptr<UIImage> icon = UIImage::imageNamed(constants::CloseImage)) {
        closeButton_->setBackgroundImage(
            icon->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate)->imageWithAlignmentRectInsets(
                {-5, -5, -5, -5}),
            UIControlState::Normal);
    }
    closeButton_->setTintColor(AppTheme::ForegroundColor());
    closeButton_->setTitleColor(AppTheme::IndicatorColor(), UIControlState::Normal);
    closeButton_->addTarget([this](UIControl&) { Close(); }, UIControlEvents::TouchUpInside);

    // Containment order is addChild, then add the view, then didMove; DetachContent undoes the
    // same steps in reverse order.
    if (content_) {
        const std::shared_ptr<UIView>& page = content_->view();
        page->setTranslatesAutoresizingMaskIntoConstraints(false);
        addChildViewController(content_);
        contentView_->addSubview(page);
        content_->didMoveToParentViewController(this);
    }
    // Added after the page so that the close circle is drawn above it.
    contentView_->addSubview(closeHolder_);
    closeHolder_->addSubview(closeButton_);
}

Constraints ModalFullscreenVC::CreateConstraints() {
    // The content view's bottom meets the view's own bottom edge, not a margin guide. The 35-point
    // button is centred in the holder, which leaves 7.5 points on each side at the default size of
    // 50.
    Constraints constraints = {
        contentView_->bottomAnchor().constraintEqualToAnchor(view()->bottomAnchor(), 0),
        closeHolder_->topAnchor().constraintEqualToAnchor(contentView_->topAnchor()),
        closeHolder_->trailingAnchor().constraintEqualToAnchor(contentView_->trailingAnchor()),
        closeHolder_->heightAnchor().constraintEqualToConstant(closeHolderSize_),
        closeHolder_->widthAnchor().constraintEqualToConstant(closeHolderSize_),
        closeButton_->centerXAnchor().constraintEqualToAnchor(closeHolder_->centerXAnchor()),
        closeButton_->centerYAnchor().constraintEqualToAnchor(closeHolder_->centerYAnchor()),
        closeButton_->widthAnchor().constraintEqualToConstant(kCloseButtonSize),
        closeButton_->heightAnchor().constraintEqualToConstant(kCloseButtonSize),
    };
    if (content_) {
        UIView& page = *content_->view();
        constraints.push_back(page.topAnchor().constraintEqualToAnchor(contentView_->topAnchor()));
        constraints.push_back(page.leadingAnchor().constraintEqualToAnchor(contentView_->leadingAnchor()));
        constraints.push_back(page.trailingAnchor().constraintEqualToAnchor(contentView_->trailingAnchor()));
        constraints.push_back(page.bottomAnchor().constraintEqualToAnchor(contentView_->bottomAnchor()));
    }
    return constraints;
}

void ModalFullscreenVC::Close() {
    // Held until the dismissal has finished: its presenter lets go of it before.
    auto self = std::static_pointer_cast<ModalFullscreenVC>(shared_from_this());
    dismissViewControllerAnimated(true, [self] { self->DetachContent(); });
}

void ModalFullscreenVC::DetachContent() {
    if (!content_) {
        return;
    }
    content_->willMoveToParentViewController(nullptr);
    if (const std::shared_ptr<UIView>& page = content_->viewIfLoaded()) {
        page->removeFromSuperview();
    }
    // content_ still holds the page after detaching, so the pointer passed to the callbacks stays
    // valid while they run.
    content_->removeFromParentViewController();
    // A callback may replace the list; the copy runs as it was.
    const ClosedCallbacks callbacks = closed_;
    for (const auto& callback : callbacks) {
        callback(content_.get());
    }
}

void ModalFullscreenVC::dispose() {
    // Only drops this reference; the page belongs to its owner and is not disposed here.
    content_.reset();
    // The null checks make a second dispose skip these views.
    if (closeHolder_) {
        closeHolder_->dispose();
        closeHolder_.reset();
    }
    if (closeButton_) {
        closeButton_->dispose();
        closeButton_.reset();
    }
    BaseVC::dispose();
}

void ModalFullscreenVC::Register(runtime::ClassRegistry& registry) {
    // Registered with no methods of its own, as a subclass of the base controller class.
    registry.registerClass(runtime::NativeClass(std::string(NativeName), std::string(BaseVCClass::NativeName)));
}

} // namespace vantrel::ui
