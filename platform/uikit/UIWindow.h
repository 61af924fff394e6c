#pragma once

#include "platform/uikit/UIDevice.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/WindowHost.h"
#include "platform/uikit/input/UIKeyInput.h"

#include <functional>
#include <memory>
#include <string_view>

namespace vantrel::uikit {

class TouchSequence;
class UIViewController;

// The top of a view tree shown on the screen. Made with std::make_shared and
// hidden until made key and visible; the application knows every live window.
class UIWindow : public UIView {
public:
    // The size of the main screen.
    UIWindow();
    explicit UIWindow(CGRect frame);
    ~UIWindow() override;

    const std::shared_ptr<UIViewController>& rootViewController() const { return rootViewController_; }
    // Installs the root's view at the bottom of the window, filling it, in
    // place of the former root's.
    void setRootViewController(std::shared_ptr<UIViewController> controller);

    // Shows the window and makes it the application's key window; a window
    // that only has the headless host goes to the presenter, if any.
    void makeKeyAndVisible();
    // What puts windows made key and visible on a screen (the display sets
    // one when it opens): it gives them a host of its own.
    using Presenter = std::function<void(const std::shared_ptr<UIWindow>& window)>;
    static void setPresenter(Presenter presenter);
    bool isKeyWindow() const;

    // --- The host: what shows the window and feeds it input (see
    // WindowHost). Not owned: the host outlives its time here, or sets none
    // before it goes. None sets the headless host back.
    WindowHost& host() const { return *host_; }
    void setHost(WindowHost* host);

    // --- Input. The host of the window and the test drivers (testing/)
    // both come in here, at points in window coordinates, as a user acts.
    //
    // Touches, one finger: each touch goes to the view hit where it began and
    // to the gesture recognisers above it (see TouchSequence); a new touch
    // ends the one in progress unheard.
    void touchBegan(CGPoint point);
    void touchMoved(CGPoint point);
    // Whether the touch performed something: a recogniser's actions or a
    // view's handling (a tap action, a control's event).
    bool touchEnded(CGPoint point);
    // The system took the touch away (the pointer left, a grab): no one
    // performs anything.
    void touchCancelled();
    // A wheel or touchpad scroll at the point, by the distance the content
    // should move (positive: towards its end): it goes to the innermost
    // view under the point that scrolls that way (see UIView::scrollBy).
    // Whether one did.
    bool scrollAt(CGPoint point, CGPoint delta);

    // Typing goes to the first responder, when it takes key input
    // (UIKeyInput); each returns whether one took it. A line break in the
    // text presses the return key.
    bool insertText(std::string_view text);
    bool pressReturnKey() { return insertText("\n"); }
    bool deleteBackward();
    bool deleteForward();
    bool moveInsertionPoint(UITextMovement movement);
    bool copy();
    bool cut();
    bool paste();

    // The device turned (LandscapeLeft 3, LandscapeRight 4, Portrait 1): the
    // shown controllers hear will-rotate, every window takes the screen's
    // size turned that way, then they hear did-rotate (see
    // UIApplication::setDeviceOrientation).
    void rotateDevice(UIDeviceOrientation orientation);
    // The screen the window fills changed size (the host's window was
    // resized), in points as now turned: the device's screen follows and the
    // window is laid out at the new size.
    void screenSizeChanged(CGSize size);

    // The area of the status bar across the top of the window, as high as the
    // screen keeps clear at the top as now turned (none while the bar is
    // hidden): a view above the content, made on first use, that takes no
    // touches.
    const std::shared_ptr<UIView>& statusBarView();

    // --- The first responder is the view that typing goes to; none at first
    // (see UIView::becomeFirstResponder). Where the environment has an
    // on-screen keyboard, it shows while the first responder takes key input
    // (UIKeyInput): each time such a view becomes it, also when the focus
    // moves from one field to another, UIKeyboardWillShowNotification is
    // posted; when such a view gives it up and none takes its place,
    // UIKeyboardWillHideNotification. Typed from a physical keyboard, the
    // window posts neither: nothing covers it.
    UIView* firstResponder() const { return firstResponder_.lock().get(); }

    void layoutSubviews() override;

    // --- Display. Whether something the window shows changed since it was
    // last drawn whole; a new window has never been drawn. Views ask for it
    // with setNeedsDisplay, and the host hears of it (WindowHost).
    bool needsDisplay() const { return needsDisplay_; }
    // Called by whoever drew the window whole (Renderer::drawView).
    void didDraw() { needsDisplay_ = false; }
    // Called by the host at each animation frame it was asked for.
    void animationFrame();
    // Called as an animation starts to move views of the window, once its
    // block has run: once the action that started it has ended, before the
    // first frame, the window is laid out and the host makes what its frames
    // will lay down (see WindowHost), so that the animation's first frames
    // cost what its later ones do.
    void animationStarted();

protected:
    void treeNeedsLayoutPass() override;
    void treeNeedsDisplay() override;
    void treeFirstResponderRequested(UIView* view) override;
    void treeViewWillLeave(const UIView& view) override;
    void treeAnimationsRunning() override;

private:
    CGRect statusBarFrame() const;

    std::shared_ptr<UIViewController> rootViewController_;
    std::unique_ptr<HeadlessWindowHost> headlessHost_;
    WindowHost* host_;
    std::unique_ptr<TouchSequence> touch_;
    std::shared_ptr<UIView> statusBarView_;
    std::weak_ptr<UIView> firstResponder_;
    bool needsDisplay_ = true;
    bool animationStartPending_ = false;
};

} // namespace vantrel::uikit
