/*
 * Builds the app's main screen: a header bar, a side menu panel that animates between a closed and
 * an open width, and a page area hosting the tabs of open dashboard pages over a background image.
 * The constructor makes every view and child controller and makes this screen the listener of the
 * main menu, the tabs and every navigation list it pushes. SetupViews builds the view tree.
 * CreateConstraints keeps four constraints that change later: the menu width, the page area's two
 * side margins and the full-screen button's margin. A menu choice either pushes a deeper list onto
 * the menu stack or opens a page in the tabs and closes the menu. On notched phones the margins
 * widen in landscape.
 */
#include "app/screens/MainVC.h"

#include "app/AppClasses.h"
#include "app/AppConstants.h"
#include "app/NativeExports.h"
#include "app/StartupChain.h"
#include "app/AppTheme.h"
#include "app/dialogs/Dialogs.h"
#include "app/screens/NavigationMenuVC.h"
#include "core/DashboardVM.h"
#include "core/ListVM.h"
#include "core/NetworkContext.h"
#include "platform/uikit/UIKit.h"

#include <array>

namespace vantrel::ui {

using namespace uikit;

namespace {

// The header bar's height; the page area and the menu container both start this far below the
// content's top.
constexpr CGFloat kHeaderHeight = 50;
// Margin of the page area's sides and of the full-screen button, except on a notched phone in
// landscape.
constexpr CGFloat kSideMargin = 10;
// Beside a notch, in landscape.
constexpr CGFloat kNotchSideMargin = 45;
// Constant of the menu container's width constraint; the panel inside has its own, changing width.
constexpr CGFloat kMenuContainerWidth = 250;
constexpr CGFloat kMenuButtonSide = 30;
constexpr CGFloat kFullScreenButtonSide = 25;
// Applied to all four sides of the full-screen image's alignment rect insets.
constexpr CGFloat kFullScreenImageInset = -5;
constexpr CGFloat kLogoSide = 20;
constexpr CGFloat kLogoGap = 2;
// The logo, the gap and the title together sit centred.
constexpr CGFloat kTitleOffset = 11;
// Width of the line between the menu list and the panel's right edge.
constexpr CGFloat kSeparatorWidth = 0.3F;
// Opacity of the overlay image laid over the background image.
constexpr CGFloat kOverlayAlpha = 0.9F;
constexpr CGFloat kCaptionFontSize = 20;

// Native screen heights, in pixels, of the phones with a notched screen.
constexpr std::array<CGFloat, 3> kNotchScreenHeights{2436, 2688, 1792};

// Disposes the object and empties the pointer, so a null pointer or a second call does nothing.
template <class View>
void release(std::shared_ptr<View>& object) {
    if (object) {
        object->dispose();
        object = nullptr;
    }
}

} // namespace

// The base gets no view model; this screen's state lives in its members and child controllers.
MainVC::MainVC() : BaseVC(nullptr) {
    contentView_ = std::make_shared<UIView>();
    // The tabs get a new list model of dashboard pages, made through AppClasses so a native object
    // is paired with them.
    tabs_ = AppClasses::Make<TabsVC>(std::make_shared<core::ListVM<core::DashboardVM>>());
    menuPanel_ = std::make_shared<UIView>();
    menuSeparator_ = std::make_shared<UIView>();
    tabsHost_ = std::make_shared<UIView>();
    // The main menu is made before the navigation controller below, which takes it as its root.
    mainMenu_ = AppClasses::Make<MainMenuVC>(std::make_shared<core::MainMenuVM>());
    menuContainer_ = std::make_shared<UIView>();
    pageArea_ = std::make_shared<UIView>();
    insets_ = {0, 0, 0, 0};
    headerBar_ = std::make_shared<UIView>();
    menuToggleButton_ = std::make_shared<UIButton>();
    backgroundImage_ = std::make_shared<UIImageView>();
    backgroundOverlay_ = std::make_shared<UIImageView>();
    titleLabel_ = std::make_shared<UILabel>();
    captionLabel_ = std::make_shared<UILabel>();
    // Rooted at the main menu, so every pushed navigation list sits above it and going back ends
    // there.
    menuNavigation_ = AppClasses::Make<MenuNavigationController>(mainMenu_);
    // Only the menu's own back buttons go back, never an edge swipe.
    menuNavigation_->interactivePopGestureRecognizer()->setEnabled(false);
    // This screen hears main-menu choices here and, through the call at the end, the tabs'
    // last-page notice; both hold a raw pointer to this screen.
    mainMenu_->SetListener(this);
    fullScreenButton_ = std::make_shared<UIButton>();
    logoImage_ = std::make_shared<UIImageView>();
    tabs_->SetListener(this);
}

// Adds the two swipe recognizers to the root view after the base load, then sets the margins for
// the starting orientation.
void MainVC::viewDidLoad() {
    BaseVC::viewDidLoad();
    // A right swipe anywhere opens the menu and a left swipe closes it; OpenMenu and CloseMenu
    // check the state, so a swipe toward the current state does nothing.
    auto openSwipe = std::make_shared<UISwipeGestureRecognizer>([this](UIGestureRecognizer&) { OpenMenu(); });
    openSwipe->setDirection(UISwipeGestureRecognizerDirection::Right);
    view()->addGestureRecognizer(openSwipe);
    auto closeSwipe = std::make_shared<UISwipeGestureRecognizer>([this](UIGestureRecognizer&) { CloseMenu(); });
    closeSwipe->setDirection(UISwipeGestureRecognizerDirection::Left);
    view()->addGestureRecognizer(closeSwipe);
    AdjustForOrientation();
}

// AdjustForOrientation reads the device's current orientation, not the orientation passed in.
void MainVC::willRotateToInterfaceOrientation(UIInterfaceOrientation orientation, double duration) {
    BaseVC::willRotateToInterfaceOrientation(orientation, duration);
    AdjustForOrientation();
}

// Styles the views, builds the view tree and adds the two child controllers; it calls into the
// members made by the constructor, so it must run after it.
void MainVC::SetupViews() {
    view()->setBackgroundColor(AppTheme::RootBackground());
    menuPanel_->setBackgroundColor(AppTheme::MenuBackground());
    // Closed, the panel is 0 wide: what its lists centre (a retry button)
    // would hang out over the pages, drawn and taking their touches.
    menuPanel_->setClipsToBounds(true);
    headerBar_->setBackgroundColor(AppTheme::HeaderBackground());
    logoImage_->setImage(UIImage::imageNamed(constants::LogoImage));
    menuToggleButton_->setImage(UIImage::imageNamed(constants::MenuClosedImage));
    // Both header buttons call back into this screen through lambdas that capture this.
    menuToggleButton_->addTarget([this](UIControl& sender) { MenuToggleClicked(sender); },
                                 UIControlEvents::TouchUpInside);

    fullScreenButton_->setTintColor(AppTheme::ForegroundColor());
    if (auto picture = UIImage::imageNamed(constants::FullScreenImage)) {
        // Template rendering draws the image in the button's tint, set just above to the
        // foreground colour.
        fullScreenButton_->setImage(
            picture->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate)
                ->imageWithAlignmentRectInsets({kFullScreenImageInset, kFullScreenImageInset, kFullScreenImageInset,
                                                kFullScreenImageInset}));
    }
    fullScreenButton_->addTarget([this](UIControl& sender) { ShowFullScreenClicked(sender); },
                                 UIControlEvents::TouchUpInside);
    // Hidden until a page is opened; OnLastPageClosing hides it again.
    fullScreenButton_->setHidden(true);

    // Every view that CreateConstraints places opts out of autoresizing masks, whose own
    // constraints would clash with the anchors; the two child views are switched off separately
    // below.
    for (UIView* view : std::initializer_list<UIView*>{menuContainer_.get(), pageArea_.get(), menuSeparator_.get(), tabsHost_.get(),
                         headerBar_.get(), menuPanel_.get(), menuToggleButton_.get(), fullScreenButton_.get(),
                         logoImage_.get(), titleLabel_.get(), captionLabel_.get(), backgroundImage_.get(),
                         backgroundOverlay_.get()}) {
        view->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    menuSeparator_->setBackgroundColor(AppTheme::SeparatorColor());
    tabs_->view()->setBackgroundColor(AppTheme::ScreenBackground());

    menuContainer_->addSubview(menuPanel_);
    pageArea_->addSubview(tabsHost_);
    menuPanel_->addSubview(menuSeparator_);

    // UIKit containment order: add the child, put its view in the hierarchy, then tell it it moved
    // to this parent.
    addChildViewController(menuNavigation_);
    menuNavigation_->view()->setTranslatesAutoresizingMaskIntoConstraints(false);
    menuPanel_->addSubview(menuNavigation_->view());
    menuNavigation_->didMoveToParentViewController(this);

    addChildViewController(tabs_);
    tabs_->view()->setTranslatesAutoresizingMaskIntoConstraints(false);
    tabsHost_->addSubview(tabs_->view());
    tabs_->didMoveToParentViewController(this);

    backgroundImage_->setImage(UIImage::imageNamed(constants::MainBackgroundImage));
    backgroundImage_->setContentMode(UIViewContentMode::ScaleAspectFill);
    backgroundOverlay_->setImage(UIImage::imageNamed(constants::MainOverlayImage));
    backgroundOverlay_->setAlpha(kOverlayAlpha);
    backgroundOverlay_->setContentMode(UIViewContentMode::ScaleAspectFill);

    titleLabel_->setTextColor(AppTheme::ForegroundColor());
    titleLabel_->setText(std::string(constants::MainTitleText));

    captionLabel_->setText(std::string(constants::MainCaptionText));
    captionLabel_->setTextColor(AppTheme::ForegroundColor());
    captionLabel_->setLineBreakMode(NSLineBreakMode::ByClipping);
    captionLabel_->setTextAlignment(NSTextAlignment::Center);
    captionLabel_->setFont(UIFont::systemFontOfSize(kCaptionFontSize));

    // Adding order sets the stacking: background, overlay and caption at the bottom, then the page
    // area and header, and the menu container last, on top, so an open menu covers the pages.
    contentView_->addSubview(backgroundImage_);
    contentView_->addSubview(backgroundOverlay_);
    contentView_->addSubview(captionLabel_);
    contentView_->addSubview(pageArea_);
    contentView_->addSubview(headerBar_);
    headerBar_->addSubview(menuToggleButton_);
    headerBar_->addSubview(titleLabel_);
    headerBar_->addSubview(fullScreenButton_);
    headerBar_->addSubview(logoImage_);
    contentView_->addSubview(menuContainer_);

    // Runs last, once the header colour is in use elsewhere in the screen.
    ColourStatusBar();
}

// Gives the status bar the header's background by reading it by key from the shared application;
// any result that is not a view is left alone.
void MainVC::ColourStatusBar() {
    try {
        auto statusBar =
            std::dynamic_pointer_cast<UIView>(UIApplication::sharedApplication().valueForKey(constants::StatusBarKey));
        if (statusBar) {
            statusBar->setBackgroundColor(AppTheme::HeaderBackground());
        }
    } catch (const foundation::Error&) {
        // The platform offers no status bar under the key: it keeps its own colour.
    }
}

// The four adjustable constraints are stored in members before the list is built, so ToggleMenu
// and AdjustForOrientation can later change their constants; the list returns them with all the
// rest.
std::vector<std::shared_ptr<NSLayoutConstraint>> MainVC::CreateConstraints() {
    UIView& root = *view();
    UIView& content = *contentView_;
    UIView& menuStack = *menuNavigation_->view();
    UIView& tabsView = *tabs_->view();

    // The panel starts at the closed width; ToggleMenu swaps this constant between the closed and
    // open widths.
    menuWidthConstraint_ = menuPanel_->widthAnchor().constraintEqualToConstant(closedMenuWidth_);
    pageAreaLeading_ = pageArea_->leadingAnchor().constraintEqualToAnchor(content.leadingAnchor(), kSideMargin);
    pageAreaTrailing_ = pageArea_->trailingAnchor().constraintEqualToAnchor(content.trailingAnchor(), -kSideMargin);
    fullScreenTrailing_ =
        fullScreenButton_->trailingAnchor().constraintEqualToAnchor(headerBar_->trailingAnchor(), -kSideMargin);

    // Only the content's bottom is tied to the root here. The title centre sits 11 points right of
    // the header's, half of the logo's 20 plus its 2-point gap, which centres the group. The menu
    // stack has no width of its own: the separator is held at 0.3 points and pinned to the panel's
    // right edge, so the stack takes the panel's width less that line.
    return {
        content.bottomAnchor().constraintEqualToAnchor(root.bottomAnchor(), 0),

        menuPanel_->topAnchor().constraintEqualToAnchor(menuContainer_->topAnchor()),
        menuPanel_->leadingAnchor().constraintEqualToAnchor(menuContainer_->leadingAnchor()),
        menuPanel_->bottomAnchor().constraintEqualToAnchor(menuContainer_->bottomAnchor(), 1),
        menuWidthConstraint_,

        pageArea_->topAnchor().constraintEqualToAnchor(content.topAnchor(), kHeaderHeight),
        pageArea_->bottomAnchor().constraintEqualToAnchor(content.bottomAnchor()),
        pageAreaLeading_,
        pageAreaTrailing_,

        menuContainer_->topAnchor().constraintEqualToAnchor(content.topAnchor(), kHeaderHeight),
        menuContainer_->leadingAnchor().constraintEqualToAnchor(content.leadingAnchor()),
        menuContainer_->bottomAnchor().constraintEqualToAnchor(content.bottomAnchor()),
        menuContainer_->widthAnchor().constraintEqualToConstant(kMenuContainerWidth),

        headerBar_->topAnchor().constraintEqualToAnchor(content.topAnchor()),
        headerBar_->leadingAnchor().constraintEqualToAnchor(content.leadingAnchor()),
        headerBar_->trailingAnchor().constraintEqualToAnchor(content.trailingAnchor()),
        headerBar_->heightAnchor().constraintEqualToConstant(kHeaderHeight),

        menuToggleButton_->centerYAnchor().constraintEqualToAnchor(headerBar_->centerYAnchor()),
        menuToggleButton_->leadingAnchor().constraintEqualToAnchor(pageArea_->leadingAnchor()),
        menuToggleButton_->heightAnchor().constraintEqualToConstant(kMenuButtonSide),
        menuToggleButton_->widthAnchor().constraintEqualToConstant(kMenuButtonSide),

        fullScreenButton_->centerYAnchor().constraintEqualToAnchor(headerBar_->centerYAnchor()),
        fullScreenTrailing_,
        fullScreenButton_->heightAnchor().constraintEqualToConstant(kFullScreenButtonSide),
        fullScreenButton_->widthAnchor().constraintEqualToConstant(kFullScreenButtonSide),

        titleLabel_->centerYAnchor().constraintEqualToAnchor(headerBar_->centerYAnchor()),
        titleLabel_->centerXAnchor().constraintEqualToAnchor(headerBar_->centerXAnchor(), kTitleOffset),

        logoImage_->widthAnchor().constraintEqualToConstant(kLogoSide),
        logoImage_->heightAnchor().constraintEqualToAnchor(logoImage_->widthAnchor()),
        logoImage_->centerYAnchor().constraintEqualToAnchor(headerBar_->centerYAnchor()),
        logoImage_->trailingAnchor().constraintEqualToAnchor(titleLabel_->leadingAnchor(), -kLogoGap),

        backgroundImage_->topAnchor().constraintEqualToAnchor(content.topAnchor()),
        backgroundImage_->leadingAnchor().constraintEqualToAnchor(content.leadingAnchor()),
        backgroundImage_->trailingAnchor().constraintEqualToAnchor(content.trailingAnchor()),
        backgroundImage_->bottomAnchor().constraintEqualToAnchor(content.bottomAnchor(), -1),

        backgroundOverlay_->topAnchor().constraintEqualToAnchor(content.topAnchor()),
        backgroundOverlay_->leadingAnchor().constraintEqualToAnchor(content.leadingAnchor()),
        backgroundOverlay_->trailingAnchor().constraintEqualToAnchor(content.trailingAnchor()),
        backgroundOverlay_->bottomAnchor().constraintEqualToAnchor(content.bottomAnchor()),

        captionLabel_->centerXAnchor().constraintEqualToAnchor(content.centerXAnchor()),
        captionLabel_->centerYAnchor().constraintEqualToAnchor(content.centerYAnchor()),

        menuStack.topAnchor().constraintEqualToAnchor(menuPanel_->topAnchor()),
        menuStack.leadingAnchor().constraintEqualToAnchor(menuPanel_->leadingAnchor()),
        menuStack.bottomAnchor().constraintEqualToAnchor(menuPanel_->bottomAnchor()),

        menuSeparator_->topAnchor().constraintEqualToAnchor(menuPanel_->topAnchor()),
        menuSeparator_->leadingAnchor().constraintEqualToAnchor(menuStack.trailingAnchor()),
        menuSeparator_->trailingAnchor().constraintEqualToAnchor(menuPanel_->trailingAnchor()),
        menuSeparator_->bottomAnchor().constraintEqualToAnchor(menuPanel_->bottomAnchor()),
        menuSeparator_->widthAnchor().constraintEqualToConstant(kSeparatorWidth),

        tabsHost_->topAnchor().constraintEqualToAnchor(pageArea_->topAnchor()),
        tabsHost_->leadingAnchor().constraintEqualToAnchor(pageArea_->leadingAnchor()),
        tabsHost_->trailingAnchor().constraintEqualToAnchor(pageArea_->trailingAnchor()),
        tabsHost_->bottomAnchor().constraintEqualToAnchor(pageArea_->bottomAnchor()),

        tabsView.topAnchor().constraintEqualToAnchor(tabsHost_->topAnchor()),
        tabsView.leadingAnchor().constraintEqualToAnchor(tabsHost_->leadingAnchor()),
        tabsView.trailingAnchor().constraintEqualToAnchor(tabsHost_->trailingAnchor()),
        tabsView.bottomAnchor().constraintEqualToAnchor(tabsHost_->bottomAnchor()),
    };
}

void MainVC::ToggleMenu() {
    // The state flips and the width changes inside the animation block, and the layout runs at
    // once, so the panel's resize is animated over kMenuAnimationDuration.
    UIView::animateWithDuration(kMenuAnimationDuration, [this] {
        isMenuClosed_ = !isMenuClosed_;
        const float width = isMenuClosed_ ? closedMenuWidth_ : openMenuWidth_;
        menuWidthConstraint_->setConstant(width);
        // The toggle's image follows the new state: the closed image when closed, the open image
        // when open.
        menuToggleButton_->setImage(
            UIImage::imageNamed(isMenuClosed_ ? constants::MenuClosedImage : constants::MenuOpenImage));
        // The container's frame width is set to the same value before the layout pass.
        CGRect frame = menuContainer_->frame();
        frame.size.width = width;
        menuContainer_->setFrame(frame);
        view()->layoutIfNeeded();
    });
}

// Acts only from the closed state, so repeated opens never toggle the menu back shut.
void MainVC::OpenMenu() {
    if (isMenuClosed_) {
        ToggleMenu();
    }
}

// Acts only from the open state, the mirror of OpenMenu.
void MainVC::CloseMenu() {
    if (!isMenuClosed_) {
        ToggleMenu();
    }
}

// Action of the button made in code; MenuButton_TouchUpInside is the same toggle, exported for the
// designer's menu button.
void MainVC::MenuToggleClicked(UIControl& /*sender*/) {
    ToggleMenu();
}

// Visible only while a page is open; the tabs handle full screen themselves.
void MainVC::ShowFullScreenClicked(UIControl& /*sender*/) {
    tabs_->ShowFullScreen();
}

void MainVC::MenuButton_TouchUpInside(foundation::NSObject* /*sender*/) {
    ToggleMenu();
}

// Only phones qualify, and any other idiom returns false before the screen is read. A phone
// qualifies when its native screen height in pixels equals one of the listed heights exactly: 2436
// matches and 2435 does not.
bool MainVC::IsNotchDevice() {
    if (UIDevice::currentDevice().userInterfaceIdiom() != UIUserInterfaceIdiom::Phone) {
        return false;
    }
    const CGFloat height = UIScreen::mainScreen().nativeBounds().size.height;
    for (CGFloat notched : kNotchScreenHeights) {
        if (height == notched) {
            return true;
        }
    }
    return false;
}

// Devices without a notch keep the margins set in CreateConstraints.
void MainVC::AdjustForOrientation() {
    if (!IsNotchDevice()) {
        return;
    }
    const UIDeviceOrientation orientation = UIDevice::currentDevice().orientation();
    // Face-up, face-down and unknown orientations count as portrait and get the plain margin.
    const bool landscape =
        orientation == UIDeviceOrientation::LandscapeLeft || orientation == UIDeviceOrientation::LandscapeRight;
    // In landscape this is 45, so the page area gets +45 leading and -45 trailing, and the
    // full-screen button sits 45 in from the header's end.
    const CGFloat margin = landscape ? kNotchSideMargin : kSideMargin;
    pageAreaTrailing_->setConstant(-margin);
    pageAreaLeading_->setConstant(margin);
    fullScreenTrailing_->setConstant(-margin);
    view()->layoutIfNeeded();
}

// Each push makes a new list with its own view model for that title and code, listened to by this
// screen, titled with the text or an empty string, and animated onto the menu stack.
void MainVC::PushNavigationList(const core::Text& title, const core::Text& code) {
    auto list = AppClasses::Make<NavigationMenuVC>(std::make_shared<core::NavigationMenuVM>(title, code));
    list->SetListener(this);
    list->setTitle(core::TextOrEmpty(title));
    menuNavigation_->pushViewController(list, true);
}

void MainVC::OnMainMenuEntrySelected(const std::shared_ptr<core::ChildRecord>& entry) {
    // A null entry is ignored.
    if (entry) {
        PushNavigationList(entry->Title, entry->Code);
    }
}

void MainVC::OnNavigationEntrySelected(const std::shared_ptr<core::EntryRecord>& entry) {
    // The connection check comes first, so while offline any choice, a folder too, shows the alert
    // and does nothing else.
    if (!core::NetworkContext::IsConnected()) {
        Dialogs::ShowOfflineAlert();
        return;
    }
    if (!entry) {
        return;
    }
    // Kind 0 opens another level of the menu; any other kind opens a page.
    if (entry->Kind == 0) {
        PushNavigationList(entry->Title, entry->Code);
        return;
    }
    // The page area is shown and marked for layout before the tabs get a new page for the entry's
    // title and path.
    pageArea_->setHidden(false);
    pageArea_->setNeedsLayout();
    tabs_->OpenPage(std::make_shared<core::DashboardVM>(entry->Title, entry->Path));
    fullScreenButton_->setHidden(false);
    // An open menu closes so the new page is not covered.
    if (!isMenuClosed_) {
        ToggleMenu();
    }
}

// Only the full-screen button is hidden; the page area stays shown.
void MainVC::OnLastPageClosing() {
    fullScreenButton_->setHidden(true);
}

void MainVC::ReleaseDesignerOutlets() {
    // Each outlet is a weak reference: one still alive is disposed, and every one is cleared
    // either way.
    auto releaseOutlet = [](auto& outlet) {
        if (auto view = outlet.lock()) {
            view->dispose();
        }
        outlet.reset();
    };
    releaseOutlet(contentViewOutlet_);
    releaseOutlet(labelUserNameOutlet_);
    releaseOutlet(menuButtonOutlet_);
    releaseOutlet(navigationViewOutlet_);
}

// Each listed member is disposed and emptied before the base disposal, the kept constraints
// included; release makes a second call harmless.
void MainVC::dispose() {
    release(tabs_);
    release(mainMenu_);
    release(menuPanel_);
    release(menuSeparator_);
    release(tabsHost_);
    release(menuWidthConstraint_);
    release(menuContainer_);
    release(pageArea_);
    release(headerBar_);
    release(menuToggleButton_);
    release(backgroundImage_);
    release(backgroundOverlay_);
    release(titleLabel_);
    release(pageAreaLeading_);
    release(pageAreaTrailing_);
    release(captionLabel_);
    release(fullScreenTrailing_);
    release(fullScreenButton_);
    release(logoImage_);
    BaseVC::dispose();
}

void MainVC::Register(runtime::ClassRegistry& registry) {
    // The native class inherits the base screen's native class and exposes four designer outlets,
    // the load and rotation methods and the menu button's action.
    runtime::NativeClass nativeClass{std::string(NativeName), std::string(BaseVCClass::NativeName)};
    ExportOutlet(nativeClass, "contentView", "UIView", &MainVC::contentViewOutlet_);
    ExportOutlet(nativeClass, "labelUserName", "UILabel", &MainVC::labelUserNameOutlet_);
    ExportOutlet(nativeClass, "menuButton", "UIButton", &MainVC::menuButtonOutlet_);
    ExportOutlet(nativeClass, "navigationView", "UIView", &MainVC::navigationViewOutlet_);
    nativeClass.method("viewDidLoad", &UIViewController::viewDidLoad)
        .method("willRotateToInterfaceOrientation:duration:",
                [](MainVC& screen, int orientation, double duration) {
                    // The native side passes the orientation as a plain int, cast back to the enum
                    // here.
                    screen.willRotateToInterfaceOrientation(static_cast<UIInterfaceOrientation>(orientation),
                                                            duration);
                })
        .method("MenuButton_TouchUpInside:",
                [](MainVC& screen, std::shared_ptr<foundation::NSObject> sender) {
                    // The sender is passed on only as a raw pointer for the call, and the handler
                    // ignores it.
                    screen.MenuButton_TouchUpInside(sender.get());
                })
        .init([] { return std::make_unique<MainVC>(); });
    registry.registerClass(std::move(nativeClass));
}

// The welcome screen's successor, the last screen of the window's stack.
std::shared_ptr<UIViewController> MakeScreenAfterWelcome() {
    // Made through AppClasses, which pairs the screen with its native object.
    return AppClasses::Make<MainVC>();
}

} // namespace vantrel::ui
