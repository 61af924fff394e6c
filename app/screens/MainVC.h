/*
 * Declares the main screen's controller: a BaseVC over the empty view model that also implements
 * the main menu, navigation menu and tabs listener interfaces, so the menu lists and the tab area
 * can call back into it. Views, the three child controllers and the layout constraints sit in
 * private fields behind plain getters and setters. The four interface-file outlets are only weak
 * references. The menu's state lives in three fields: a closed flag that starts true, and an open
 * and a closed width.
 */
#pragma once

#include "app/bases/BaseVC.h"
#include "app/screens/IMainMenuListener.h"
#include "app/screens/INavigationMenuListener.h"
#include "app/screens/ITabsListener.h"
#include "app/screens/MainMenuVC.h"
#include "app/screens/MenuNavigationController.h"
#include "app/screens/TabsVC.h"
#include "core/ViewModelBase.h"
#include "platform/runtime/ClassRegistry.h"
#include "platform/uikit/UIKit.h"

#include <memory>
#include <vector>

namespace vantrel::ui {

// The app's main screen, last on the window's stack: a header bar (menu
// button, logo and title, full-screen button), the tab area below it, and a
// side menu sliding out from the leading edge with its own stack of lists.
// It hears the menu lists and the tab area, and decides what a chosen entry
// opens.
class MainVC : public BaseVC<core::EmptyVM>,
               public IMainMenuListener,
               public INavigationMenuListener,
               public ITabsListener {
public:
    // Kept as a compile-time string view, so it needs no storage of its own; Register is static
    // and takes the registry by reference, so it can run before any instance exists.
    static constexpr std::string_view NativeName = "MainVC";
    static void Register(runtime::ClassRegistry& registry);

    // How long the menu takes to slide open or shut (seconds).
    static constexpr double kMenuAnimationDuration = 0.5;

    MainVC();

    void viewDidLoad() override;
    // UIKit calls this before the interface rotates, passing the target orientation and the
    // rotation's duration in seconds.
    void willRotateToInterfaceOrientation(uikit::UIInterfaceOrientation orientation, double duration) override;

    void ToggleMenu();
    void OpenMenu();
    void CloseMenu();
    void AdjustForOrientation();
    // Static: it cannot read any member state and needs no instance to be asked.
    static bool IsNotchDevice();

    // The entries arrive as const references to shared pointers, so the callee shares ownership of
    // an entry only if it copies the pointer.
    void OnMainMenuEntrySelected(const std::shared_ptr<core::ChildRecord>& entry) override;
    void OnNavigationEntrySelected(const std::shared_ptr<core::EntryRecord>& entry) override;
    void OnLastPageClosing() override;

    // The header buttons' touch-up-inside handlers.
    void MenuToggleClicked(uikit::UIControl& sender);
    // Both handlers take the control that fired by reference, so a sender is never null.
    void ShowFullScreenClicked(uikit::UIControl& sender);
    // The exported action of interface files.
    void MenuButton_TouchUpInside(foundation::NSObject* sender);

    // Overrides the base's disposal; the strongly held fields below are what keep those views and
    // controllers alive from this side.
    void dispose() override;

    // ContentView is the strong holder behind the base's virtual accessor; it is a separate field
    // from the weak contentView outlet further down, despite the near-identical name.
    std::shared_ptr<uikit::UIView> ContentView() const override { return contentView_; }
    void SetContentView(std::shared_ptr<uikit::UIView> view) override { contentView_ = std::move(view); }
    uikit::UIEdgeInsets Insets() const override { return insets_; }
    void SetInsets(uikit::UIEdgeInsets insets) override { insets_ = insets; }

    // Read-only from outside: no setter exists for the flag or either width, so only MainVC's own
    // members can change them.
    bool IsMenuClosed() const { return isMenuClosed_; }
    float OpenMenuWidth() const { return openMenuWidth_; }
    float ClosedMenuWidth() const { return closedMenuWidth_; }

    // Plain reads and writes: the layout takes the views held when the view
    // loads; the menu and the margins change the constraints held when they run.
    const std::shared_ptr<uikit::UIView>& MenuPanel() const { return menuPanel_; }
    // Assigning a new pointer drops this holder's share of the previous view; the new one is moved
    // in, so no extra reference is taken.
    void SetMenuPanel(std::shared_ptr<uikit::UIView> value) { menuPanel_ = std::move(value); }
    const std::shared_ptr<uikit::UIView>& MenuSeparator() const { return menuSeparator_; }
    void SetMenuSeparator(std::shared_ptr<uikit::UIView> value) { menuSeparator_ = std::move(value); }
    const std::shared_ptr<uikit::UIView>& TabsHost() const { return tabsHost_; }
    void SetTabsHost(std::shared_ptr<uikit::UIView> value) { tabsHost_ = std::move(value); }
    const std::shared_ptr<uikit::UIView>& MenuContainer() const { return menuContainer_; }
    void SetMenuContainer(std::shared_ptr<uikit::UIView> value) { menuContainer_ = std::move(value); }
    const std::shared_ptr<uikit::UIView>& PageArea() const { return pageArea_; }
    void SetPageArea(std::shared_ptr<uikit::UIView> value) { pageArea_ = std::move(value); }
    const std::shared_ptr<uikit::UIView>& HeaderBar() const { return headerBar_; }
    void SetHeaderBar(std::shared_ptr<uikit::UIView> value) { headerBar_ = std::move(value); }
    const std::shared_ptr<uikit::UIButton>& MenuToggleButton() const { return menuToggleButton_; }
    void SetMenuToggleButton(std::shared_ptr<uikit::UIButton> value) { menuToggleButton_ = std::move(value); }
    const std::shared_ptr<uikit::UIImageView>& BackgroundImage() const { return backgroundImage_; }
    void SetBackgroundImage(std::shared_ptr<uikit::UIImageView> value) { backgroundImage_ = std::move(value); }
    const std::shared_ptr<uikit::UIImageView>& BackgroundOverlay() const { return backgroundOverlay_; }
    void SetBackgroundOverlay(std::shared_ptr<uikit::UIImageView> value) { backgroundOverlay_ = std::move(value); }
    const std::shared_ptr<uikit::UILabel>& TitleLabel() const { return titleLabel_; }
    void SetTitleLabel(std::shared_ptr<uikit::UILabel> value) { titleLabel_ = std::move(value); }
    const std::shared_ptr<uikit::UILabel>& CaptionLabel() const { return captionLabel_; }
    void SetCaptionLabel(std::shared_ptr<uikit::UILabel> value) { captionLabel_ = std::move(value); }
    const std::shared_ptr<uikit::UIButton>& FullScreenButton() const { return fullScreenButton_; }
    void SetFullScreenButton(std::shared_ptr<uikit::UIButton> value) { fullScreenButton_ = std::move(value); }
    const std::shared_ptr<uikit::UIImageView>& LogoImage() const { return logoImage_; }
    void SetLogoImage(std::shared_ptr<uikit::UIImageView> value) { logoImage_ = std::move(value); }
    // Tabs, MainMenu and MenuNavigation have no setters, so only MainVC's own members can assign
    // the child controllers.
    const std::shared_ptr<TabsVC>& Tabs() const { return tabs_; }
    const std::shared_ptr<MainMenuVC>& MainMenu() const { return mainMenu_; }
    const std::shared_ptr<MenuNavigationController>& MenuNavigation() const { return menuNavigation_; }
    // Each constraint setter only replaces the held pointer; nothing here activates or deactivates
    // the old or the new constraint.
    const std::shared_ptr<uikit::NSLayoutConstraint>& MenuWidthConstraint() const { return menuWidthConstraint_; }
    void SetMenuWidthConstraint(std::shared_ptr<uikit::NSLayoutConstraint> value) { menuWidthConstraint_ = std::move(value); }
    const std::shared_ptr<uikit::NSLayoutConstraint>& PageAreaLeading() const { return pageAreaLeading_; }
    void SetPageAreaLeading(std::shared_ptr<uikit::NSLayoutConstraint> value) { pageAreaLeading_ = std::move(value); }
    const std::shared_ptr<uikit::NSLayoutConstraint>& PageAreaTrailing() const { return pageAreaTrailing_; }
    void SetPageAreaTrailing(std::shared_ptr<uikit::NSLayoutConstraint> value) { pageAreaTrailing_ = std::move(value); }
    const std::shared_ptr<uikit::NSLayoutConstraint>& FullScreenTrailing() const { return fullScreenTrailing_; }
    void SetFullScreenTrailing(std::shared_ptr<uikit::NSLayoutConstraint> value) { fullScreenTrailing_ = std::move(value); }

    // Outlets for interface files; never read, never owned.
    std::shared_ptr<uikit::UIView> contentView() const { return contentViewOutlet_.lock(); }
    // Each getter locks its weak pointer and returns null once the view is gone, so callers must
    // check the result.
    void setContentView(std::weak_ptr<uikit::UIView> view) { contentViewOutlet_ = std::move(view); }
    std::shared_ptr<uikit::UILabel> labelUserName() const { return labelUserNameOutlet_.lock(); }
    void setLabelUserName(std::weak_ptr<uikit::UILabel> label) { labelUserNameOutlet_ = std::move(label); }
    std::shared_ptr<uikit::UIButton> menuButton() const { return menuButtonOutlet_.lock(); }
    void setMenuButton(std::weak_ptr<uikit::UIButton> button) { menuButtonOutlet_ = std::move(button); }
    std::shared_ptr<uikit::UIView> navigationView() const { return navigationViewOutlet_.lock(); }
    void setNavigationView(std::weak_ptr<uikit::UIView> view) { navigationViewOutlet_ = std::move(view); }
    void ReleaseDesignerOutlets();

protected:
    void SetupViews() override;
    std::vector<std::shared_ptr<uikit::NSLayoutConstraint>> CreateConstraints() override;
    // Both view-model hooks do nothing, so busy and change notices from the empty view model leave
    // the screen as it is.
    void OnViewModelBusy(core::EmptyVM&) override {}
    void OnViewModelChanged(core::EmptyVM&) override {}

private:
    void PushNavigationList(const core::Text& title, const core::Text& code);
    void ColourStatusBar();

    // Every field from here to the last constraint holds shared ownership, so each object lives at
    // least as long as this controller keeps it.
    std::shared_ptr<uikit::UIView> contentView_;
    std::shared_ptr<uikit::UIView> menuPanel_;
    std::shared_ptr<uikit::UIView> menuSeparator_;
    std::shared_ptr<uikit::UIView> tabsHost_;
    std::shared_ptr<uikit::NSLayoutConstraint> menuWidthConstraint_;
    std::shared_ptr<uikit::UIView> menuContainer_;
    std::shared_ptr<uikit::UIView> pageArea_;
    std::shared_ptr<uikit::UIView> headerBar_;
    std::shared_ptr<uikit::UIButton> menuToggleButton_;
    std::shared_ptr<uikit::UIImageView> backgroundImage_;
    std::shared_ptr<uikit::UIImageView> backgroundOverlay_;
    std::shared_ptr<uikit::UILabel> titleLabel_;
    std::shared_ptr<uikit::UILabel> captionLabel_;
    std::shared_ptr<uikit::UIButton> fullScreenButton_;
    std::shared_ptr<uikit::UIImageView> logoImage_;
    std::shared_ptr<TabsVC> tabs_;
    std::shared_ptr<MainMenuVC> mainMenu_;
    std::shared_ptr<MenuNavigationController> menuNavigation_;
    uikit::UIEdgeInsets insets_;
    // A closed width of 0 leaves the shut menu no width at all, against 300 points when open.
    float openMenuWidth_ = 300.0F;
    float closedMenuWidth_ = 0.0F;
    // Starts true, so the screen begins with the menu shut.
    bool isMenuClosed_ = true;
    std::shared_ptr<uikit::NSLayoutConstraint> pageAreaLeading_;
    std::shared_ptr<uikit::NSLayoutConstraint> pageAreaTrailing_;
    std::shared_ptr<uikit::NSLayoutConstraint> fullScreenTrailing_;

    std::weak_ptr<uikit::UIView> contentViewOutlet_;
    std::weak_ptr<uikit::UILabel> labelUserNameOutlet_;
    std::weak_ptr<uikit::UIButton> menuButtonOutlet_;
    std::weak_ptr<uikit::UIView> navigationViewOutlet_;
};

} // namespace vantrel::ui
