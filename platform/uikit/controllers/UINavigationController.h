#pragma once

#include "platform/uikit/controllers/UIViewController.h"

#include <memory>
#include <vector>

namespace vantrel::uikit {

class UIGestureRecognizer;
class UINavigationBar;

// A stack of controllers shown one at a time, the top one's view in the
// content area below a navigation bar (the whole view while the bar is
// hidden). The controllers on the stack are its children, so each knows its
// navigation controller before its view loads. Pushing and popping with
// animation take kTransitionDuration; the notices that end a transition (the
// pushed controller's didMoveToParentViewController(this), the popped one's
// didMoveToParentViewController(nullptr) as it leaves) come from the main loop
// once it has ended, never inside the call. Made with std::make_shared.
class UINavigationController : public UIViewController {
public:
    // Touches that begin this close to the leading edge may swipe back.
    static constexpr CGFloat kPopEdgeWidth = 20;

    explicit UINavigationController(std::shared_ptr<UIViewController> rootViewController);
    ~UINavigationController() override;

    // Bottom to top; the top is the last.
    const std::vector<std::shared_ptr<UIViewController>>& viewControllers() const { return stack_; }
    std::shared_ptr<UIViewController> topViewController() const;

    // Raises an Error for a controller already on the stack.
    void pushViewController(std::shared_ptr<UIViewController> controller, bool animated);
    // The controller taken off the top; none, and nothing done, when only the
    // root is left.
    std::shared_ptr<UIViewController> popViewControllerAnimated(bool animated);

    const std::shared_ptr<UINavigationBar>& navigationBar() const { return navigationBar_; }
    bool isNavigationBarHidden() const { return navigationBarHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated);

    // A swipe towards the trailing edge that begins at the leading edge pops
    // the top controller; disable it to keep the stack to its buttons.
    const std::shared_ptr<UIGestureRecognizer>& interactivePopGestureRecognizer() const { return popRecognizer_; }

    void loadView() override;

private:
    class ContainerView;

    void showTop(const std::shared_ptr<UIViewController>& leaving, bool animated, bool forward,
                 std::function<void()> ended);
    void layoutContent();
    CGRect contentFrame() const;
    CGFloat barTop() const;
    std::vector<std::shared_ptr<UINavigationItem>> items();

    std::vector<std::shared_ptr<UIViewController>> stack_;
    std::shared_ptr<UINavigationBar> navigationBar_;
    bool navigationBarHidden_ = false;
    std::shared_ptr<UIGestureRecognizer> popRecognizer_;
};

} // namespace vantrel::uikit
