#pragma once

#include "platform/uikit/UIView.h"

#include <memory>

namespace vantrel::uikit {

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

    // Delivers a tap at a point in window coordinates to the view hit there:
    // the first view from it up to the window with a tap action performs it.
    // Returns whether one did.
    bool tapAt(CGPoint point);

    void layoutSubviews() override;

private:
    friend class UIView;

    // Lays the window out from the main loop soon, once however often asked.
    void scheduleLayoutPass();

    std::shared_ptr<UIViewController> rootViewController_;
    bool layoutPassScheduled_ = false;
};

} // namespace vantrel::uikit
