#pragma once

#include "platform/uikit/UISwipeGestureRecognizer.h"
#include "platform/uikit/UIView.h"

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

    // Shows the window and makes it the application's key window.
    void makeKeyAndVisible();
    bool isKeyWindow() const;

    // --- Touches, one finger, at points in window coordinates: how the
    // display and tests drive the screens, as a user would. Each touch goes
    // to the view hit where it began and to the gesture recognisers above it
    // (see TouchSequence); a new touch ends the one in progress unheard.
    void touchBegan(CGPoint point);
    void touchMoved(CGPoint point);
    // Whether the touch performed something: a recogniser's actions or a
    // view's handling (a tap action, a control's event).
    bool touchEnded(CGPoint point);

    // A touch that begins and ends at the point.
    bool tapAt(CGPoint point);
    // A touch from the point the distance in the direction, in a few moves.
    static constexpr CGFloat kSwipeDistance = 120;
    bool swipeFrom(CGPoint start, UISwipeGestureRecognizerDirection direction, CGFloat distance = kSwipeDistance);

    // The area of the status bar across the top of the window, as high as the
    // device profile's status bar: a view above the content, made on first
    // use, that takes no touches.
    const std::shared_ptr<UIView>& statusBarView();

    // --- Typing. The first responder is the view that typing goes to; none
    // at first (see UIView::becomeFirstResponder). The keyboard shows while
    // the first responder takes key input (UIKeyInput): each time such a view
    // becomes it, also when the focus moves from one field to another,
    // UIKeyboardWillShowNotification is posted; when such a view gives it up
    // and none takes its place, UIKeyboardWillHideNotification.
    UIView* firstResponder() const { return firstResponder_.lock().get(); }
    // Types the text into the first responder as a user would; each line
    // break presses the return key, and what follows it goes to the first
    // responder of that moment. False when none took (all of) it.
    bool typeText(std::string_view text);
    bool pressReturn() { return typeText("\n"); }
    bool pressBackspace();

    void layoutSubviews() override;

    // --- Display. Whether something the window shows changed since it was
    // last drawn whole (Renderer::drawView of the window); a new window has
    // never been drawn. Views ask for it with setNeedsDisplay.
    bool needsDisplay() const { return needsDisplay_; }
    // Called each time the window comes to need display, on the main thread
    // in the middle of the change that caused it: it should schedule a draw,
    // not draw. A display layer of the window subscribes here.
    void setDisplayRequestHandler(std::function<void()> handler) { displayRequestHandler_ = std::move(handler); }

private:
    friend class Renderer;
    friend class UIView;

    // Lays the window out from the main loop soon, once however often asked.
    void scheduleLayoutPass();
    // Called by a view that becomes or resigns the first responder (none).
    void setFirstResponder(UIView* view);
    // Called by a view about to leave the window: it, or a view inside it,
    // may be the first responder, which then resigns.
    void viewWillLeave(const UIView& view);
    // Marks the window as needing display, telling the handler when it did not.
    void requestDisplay();
    // Called by the renderer once it has drawn the window.
    void displayed() { needsDisplay_ = false; }

    std::shared_ptr<UIViewController> rootViewController_;
    bool layoutPassScheduled_ = false;
    std::unique_ptr<TouchSequence> touch_;
    std::shared_ptr<UIView> statusBarView_;
    std::weak_ptr<UIView> firstResponder_;
    bool needsDisplay_ = true;
    std::function<void()> displayRequestHandler_;
};

} // namespace vantrel::uikit
