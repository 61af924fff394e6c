#pragma once

#include "platform/foundation/NSObject.h"
#include "platform/uikit/UIView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantrel::uikit {

class UINavigationController;
class UINavigationItem;

// The orientation of the interface; its landscape values are the device's
// swapped, since turning the device left turns the interface right.
enum class UIInterfaceOrientation : int {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 4,
    LandscapeRight = 3,
};

enum class UIModalPresentationStyle : int {
    FullScreen = 0,
    OverFullScreen = 5,
    // The presenting screen, blurred, shows behind the presented one.
    BlurOverFullScreen = 8,
};

// Owns one screen's root view, loaded on first use, and places the screen
// among others: as a child inside a container controller, or presented over
// the whole window. Controllers are made with std::make_shared; a parent owns
// its children and a presenter owns what it presents, while the way back
// (parent, presenter) is not owning. Main thread only.
class UIViewController : public foundation::NSObject,
                         public std::enable_shared_from_this<UIViewController> {
public:
    // Presenting and dismissing with animation take this long (seconds).
    static constexpr double kTransitionDuration = 0.3;

    UIViewController() = default;
    ~UIViewController() override;

    // --- The root view. The first call loads it: loadView, then viewDidLoad.
    const std::shared_ptr<UIView>& view();
    bool isViewLoaded() const { return view_ != nullptr; }
    const std::shared_ptr<UIView>& viewIfLoaded() const { return view_; }
    void setView(std::shared_ptr<UIView> view);

    // --- Life cycle, for subclasses; each base does nothing but loadView.
    // Makes a plain view the size of the screen.
    virtual void loadView();
    virtual void viewDidLoad() {}
    // Children whose views lie in this one's hear it after it (see
    // sendViewWillAppear).
    virtual void viewWillAppear(bool /*animated*/) {}
    // After each layout pass that laid out the root view.
    virtual void viewDidLayoutSubviews() {}
    virtual void didReceiveMemoryWarning() {}
    virtual void willRotateToInterfaceOrientation(UIInterfaceOrientation /*orientation*/, double /*duration*/) {}
    virtual void didRotateFromInterfaceOrientation(UIInterfaceOrientation /*fromOrientation*/) {}

    // --- The platform's notices of the life cycle, sent through these and
    // never by calling the virtuals above. A controller paired with a native
    // object (an app class registered in the class registry) receives each as
    // a message through the registry, so its class's own operation answers it
    // behind the selector boundary; any other controller has the virtual
    // called directly.
    void sendViewDidLoad();
    void sendViewWillAppear(bool animated);
    void sendViewDidLayoutSubviews();
    void sendDidReceiveMemoryWarning();
    void sendWillRotateToInterfaceOrientation(UIInterfaceOrientation orientation, double duration);
    void sendDidRotateFromInterfaceOrientation(UIInterfaceOrientation fromOrientation);

    const std::string& title() const { return title_; }
    // Also the title of the navigation item.
    void setTitle(std::string title);

    // What a navigation bar shows for this controller; made on first use.
    const std::shared_ptr<UINavigationItem>& navigationItem();
    // The nearest navigation controller up the parent chain: set for a root
    // or pushed controller before its view loads.
    UINavigationController* navigationController() const;

    // --- Containment. Adding takes the child from its former parent (which it
    // leaves with didMoveToParentViewController(nullptr)) and then tells it
    // willMoveToParentViewController(this); the container calls
    // didMoveToParentViewController(this) once the child's view is in place.
    // Removing tells the child didMoveToParentViewController(nullptr); the
    // container calls willMoveToParentViewController(nullptr) before.
    void addChildViewController(std::shared_ptr<UIViewController> child);
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(UIViewController* /*parent*/) {}
    virtual void didMoveToParentViewController(UIViewController* /*parent*/) {}
    const std::vector<std::shared_ptr<UIViewController>>& childViewControllers() const { return children_; }
    UIViewController* parentViewController() const { return parent_; }

    // --- Presentation. The presenter is the top of this controller's parent
    // chain (a window's root, or a presented controller); it presents one
    // controller at a time, whose view covers the window above everything.
    // While it presents (until a dismissal has finished), another
    // presentation is refused: nothing is shown, a diagnostic line is written
    // and the completion never runs. Completions run from the main loop once
    // the transition has ended, never inside the call.
    virtual void presentViewController(std::shared_ptr<UIViewController> controller, bool animated,
                               std::function<void()> completion);
    // Dismisses what this controller (or its presenter) presents, with all
    // that it presents in turn.
    void dismissViewControllerAnimated(bool animated, std::function<void()> completion);
    const std::shared_ptr<UIViewController>& presentedViewController() const { return presented_; }
    UIViewController* presentingViewController() const { return presenting_; }
    UIModalPresentationStyle modalPresentationStyle() const { return modalPresentationStyle_; }
    void setModalPresentationStyle(UIModalPresentationStyle style) { modalPresentationStyle_ = style; }

private:
    UIViewController* presentationContext();

    std::shared_ptr<UIView> view_;
    std::string title_;
    std::shared_ptr<UINavigationItem> navigationItem_;
    UIViewController* parent_ = nullptr;
    std::vector<std::shared_ptr<UIViewController>> children_;
    std::shared_ptr<UIViewController> presented_;
    UIViewController* presenting_ = nullptr;
    bool beingDismissed_ = false;
    // Behind this screen while it is presented blurred over the full screen.
    std::shared_ptr<UIView> backdrop_;
    UIModalPresentationStyle modalPresentationStyle_ = UIModalPresentationStyle::FullScreen;
};

} // namespace vantrel::uikit
