/*
 * Implements the base view controller: the root view is made lazily by view() through loadView,
 * and each life-cycle notice goes through notify, which sends a registry message to a paired
 * native object or calls the virtual directly. Parents own their children through children_, while
 * children, presented controllers and the root view point back through raw pointers that the
 * destructor clears. Presenting and dismissing work on the top of the parent chain; the
 * presented_/presenting_ pair links a chain of screens, and beingDismissed_ and backdrop_ carry
 * state from the start of a transition to its completion handler.
 */
#include "platform/uikit/controllers/UIViewController.h"

#include "platform/foundation/DiagnosticLog.h"
#include "platform/foundation/Error.h"
#include "platform/runtime/ClassRegistry.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIWindow.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UINavigationItem.h"
#include "platform/uikit/drawing/GraphicsContext.h"
#include "platform/uikit/drawing/Renderer.h"

#include <algorithm>
#include <utility>

namespace vantrel::uikit {
namespace {

// What a screen presented blurred over the full screen shows behind itself:
// the window as it was at that moment, blurred.
class BlurredBackdrop : public UIView {
public:
    static constexpr CGFloat kRadius = 20;

    explicit BlurredBackdrop(UIWindow& window)
        : UIView(window.bounds()), picture_(Renderer::snapshotView(window, 1)) {
        // What the window does not cover shows the screen's black: so does
        // the copy of it, which is then opaque, and faded in at about half
        // the cost of a picture with alpha.
        cairo_t* context = cairo_create(picture_.surface());
        // DEST_OVER paints black only beneath what is already there, so drawn pixels stay and only
        // uncovered areas turn black; the blur then runs on the opaque picture.
        cairo_set_operator(context, CAIRO_OPERATOR_DEST_OVER);
        cairo_set_source_rgb(context, 0, 0, 0);
        cairo_paint(context);
        cairo_destroy(context);
        picture_.blur(kRadius);
    }

    // Opaque because the constructor filled every uncovered pixel with black.
    bool drawsOpaquely() const override { return true; }

    void drawRect(GraphicsContext& context, CGRect bounds) override { context.drawSnapshot(picture_, bounds); }

private:
    Snapshot picture_;
};

// Used only in diagnostic lines; a titled controller appears with its title in quotes.
std::string describe(const UIViewController& controller) {
    return controller.title().empty() ? "an untitled controller" : "\"" + controller.title() + "\"";
}

// A message through the registry when the controller's native class answers
// it, else the direct call.
template <class Direct>
void notify(UIViewController& controller, std::string_view selector, const std::vector<runtime::Value>& arguments,
            Direct direct) {
    // A controller with no native pairing, or whose native class lacks the selector, gets the
    // direct C++ call instead.
    runtime::NativeObject* native = runtime::NativeObject::of(controller);
    if (native && native->nativeClass().respondsToSelector(selector)) {
        runtime::ClassRegistry::shared().send(*native, selector, arguments);
    } else {
        direct();
    }
}

} // namespace

// The parent, presented and view back-pointers are raw, so each is cleared here to keep it from
// pointing at a destroyed controller.
UIViewController::~UIViewController() {
    for (auto& child : children_) {
        child->parent_ = nullptr;
    }
    if (presented_) {
        presented_->presenting_ = nullptr;
    }
    if (view_) {
        view_->viewController_ = nullptr;
    }
}

// --- The root view

const std::shared_ptr<UIView>& UIViewController::view() {
    // loadView must leave a view through setView; viewDidLoad is sent only after that succeeds,
    // and again only if the view is later set to null and reloaded.
    if (!view_) {
        loadView();
        if (!view_) {
            foundation::raiseError("UIViewController", "loadView did not set a view");
        }
        sendViewDidLoad();
    }
    return view_;
}

// The old view drops its back-pointer before the new one takes it, so at most one view names this
// controller.
void UIViewController::setView(std::shared_ptr<UIView> view) {
    if (view_) {
        view_->viewController_ = nullptr;
    }
    view_ = std::move(view);
    if (view_) {
        view_->viewController_ = this;
    }
}

void UIViewController::loadView() {
    setView(std::make_shared<UIView>(UIScreen::mainScreen().bounds()));
}

// --- Notices

void UIViewController::sendViewDidLoad() {
    notify(*this, "viewDidLoad", {}, [this] { viewDidLoad(); });
}

void UIViewController::sendViewWillAppear(bool animated) {
    notify(*this, "viewWillAppear:", {animated}, [&] { viewWillAppear(animated); });
    // Children whose views are in this one's appear with it; a copy, as a
    // notice may change the children.
    auto children = children_;
    for (auto& child : children) {
        // Uses view_ rather than view(), so children whose views are not loaded are skipped
        // without being loaded; the recursion reaches grandchildren the same way.
        if (view_ && child->view_ && child->view_->isDescendantOfView(view_.get())) {
            child->sendViewWillAppear(animated);
        }
    }
}

void UIViewController::sendViewDidLayoutSubviews() {
    notify(*this, "viewDidLayoutSubviews", {}, [this] { viewDidLayoutSubviews(); });
}

void UIViewController::sendDidReceiveMemoryWarning() {
    notify(*this, "didReceiveMemoryWarning", {}, [this] { didReceiveMemoryWarning(); });
}

void UIViewController::sendWillRotateToInterfaceOrientation(UIInterfaceOrientation orientation, double duration) {
    // The orientation goes to the registry as its integer value.
    notify(*this, "willRotateToInterfaceOrientation:duration:", {static_cast<int>(orientation), duration},
           [&] { willRotateToInterfaceOrientation(orientation, duration); });
}

void UIViewController::sendDidRotateFromInterfaceOrientation(UIInterfaceOrientation fromOrientation) {
    notify(*this, "didRotateFromInterfaceOrientation:", {static_cast<int>(fromOrientation)},
           [&] { didRotateFromInterfaceOrientation(fromOrientation); });
}

// --- Title and navigation

void UIViewController::setTitle(std::string title) {
    title_ = std::move(title);
    // navigationItem() creates the item here if it does not exist yet.
    navigationItem()->setTitle(title_);
}

const std::shared_ptr<UINavigationItem>& UIViewController::navigationItem() {
    if (!navigationItem_) {
        navigationItem_ = std::make_shared<UINavigationItem>();
        // Copies any title set earlier, so an item made after setTitle still shows it.
        navigationItem_->setTitle(title_);
    }
    return navigationItem_;
}

UINavigationController* UIViewController::navigationController() const {
    // Starts at the parent, so a navigation controller asked about itself returns its nearest
    // navigation ancestor, or null.
    for (UIViewController* ancestor = parent_; ancestor; ancestor = ancestor->parent_) {
        if (auto* navigation = dynamic_cast<UINavigationController*>(ancestor)) {
            return navigation;
        }
    }
    return nullptr;
}

// --- Containment

void UIViewController::addChildViewController(std::shared_ptr<UIViewController> child) {
    if (!child || child.get() == this) {
        foundation::raiseError("UIViewController", "a controller cannot be its own child");
    }
    // Re-adding to the same parent sends no notices and does not reorder children_.
    if (child->parent_ == this) {
        return;
    }
    // The former parent's didMoveToParentViewController(nullptr) comes before
    // willMoveToParentViewController(this).
    child->removeFromParentViewController();
    child->willMoveToParentViewController(this);
    child->parent_ = this;
    children_.push_back(std::move(child));
}

void UIViewController::removeFromParentViewController() {
    if (!parent_) {
        return;
    }
    auto& siblings = parent_->children_;
    auto found = std::find_if(siblings.begin(), siblings.end(),
                              [this](const std::shared_ptr<UIViewController>& sibling) { return sibling.get() == this; });
    // The parent may hold the last reference; this one keeps the controller
    // alive through its own notice.
    std::shared_ptr<UIViewController> self = std::move(*found);
    siblings.erase(found);
    parent_ = nullptr;
    // parent_ is already cleared, so the child sees itself detached during the notice.
    didMoveToParentViewController(nullptr);
}

// --- Presentation

UIViewController* UIViewController::presentationContext() {
    UIViewController* context = this;
    while (context->parent_) {
        context = context->parent_;
    }
    return context;
}

void UIViewController::presentViewController(std::shared_ptr<UIViewController> controller, bool animated,
                                             std::function<void()> completion) {
    // A child presents on behalf of the top of its chain, so any controller inside a container
    // presents on the container's root.
    UIViewController* presenter = presentationContext();
    if (!controller || controller->presenting_ || controller->parent_ || controller.get() == presenter) {
        foundation::raiseError("UIViewController",
                               "only a controller that is neither presented nor a child can be presented");
    }
    if (presenter->presented_) {
        foundation::DiagnosticLog::write("UIViewController: not presenting " + describe(*controller) + " on " +
                                         describe(*presenter) + ", which is already presenting " +
                                         describe(*presenter->presented_));
        return;
    }
    // view_ is read directly, so a presenter whose view was never loaded counts as not in a
    // window.
    UIWindow* window = presenter->view_ ? presenter->view_->window() : nullptr;
    if (!window) {
        foundation::DiagnosticLog::write("UIViewController: not presenting " + describe(*controller) + " on " +
                                         describe(*presenter) + ", whose view is not in a window");
        return;
    }

    // Loading may fail; nothing is linked until it has succeeded.
    const auto& view = controller->view();
    presenter->presented_ = controller;
    controller->presenting_ = presenter;
    CGRect shown = window->bounds();
    // It rises from below the window.
    view->setFrame(animated ? shown.offsetBy(0, shown.height()) : shown);
    controller->sendViewWillAppear(animated);
    if (controller->modalPresentationStyle_ == UIModalPresentationStyle::BlurOverFullScreen) {
        // The snapshot is taken before the presented view is added, so it shows the window without
        // it; adding the backdrop first keeps it beneath that view.
        controller->backdrop_ = std::make_shared<BlurredBackdrop>(*window);
        controller->backdrop_->setAlpha(animated ? 0 : 1);
        window->addSubview(controller->backdrop_);
    }
    window->addSubview(view);
    // With no animation the duration is 0 and the completion still runs through the animation
    // call; its finished flag is ignored.
    UIView::animateWithDuration(
        animated ? kTransitionDuration : 0,
        [&] {
            view->setFrame(shown);
            view->layoutIfNeeded();
            if (controller->backdrop_) {
                controller->backdrop_->setAlpha(1);
            }
        },
        [completion = std::move(completion)](bool) {
            if (completion) {
                completion();
            }
        });
}

void UIViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion) {
    UIViewController* context = presentationContext();
    // If A presents B, calling this on either A or B picks A; a controller that neither presents
    // nor is presented returns silently.
    UIViewController* presenter = context->presented_ ? context : context->presenting_;
    if (!presenter) {
        return;
    }
    // The flag stays set until the completion below clears it, so a second dismissal during the
    // transition is only logged.
    if (presenter->presented_->beingDismissed_) {
        foundation::DiagnosticLog::write("UIViewController: " + describe(*presenter->presented_) +
                                         " is already being dismissed");
        return;
    }
    std::vector<std::shared_ptr<UIViewController>> leaving;
    // For A presenting B presenting C, leaving is [B, C] and both are dismissed together.
    for (auto controller = presenter->presented_; controller; controller = controller->presented_) {
        controller->beingDismissed_ = true;
        leaving.push_back(controller);
    }
    UIView::animateWithDuration(
        animated ? kTransitionDuration : 0,
        [&] {
            // They sink below the window.
            for (auto& controller : leaving) {
                if (const auto& view = controller->view_) {
                    // Each view drops by its own height, mirroring how presentation raises it.
                    view->setFrame(view->frame().offsetBy(0, view->frame().height()));
                }
                if (controller->backdrop_) {
                    controller->backdrop_->setAlpha(0);
                }
            }
        },
        [leaving, completion = std::move(completion)](bool) {
            // Walks back from the deepest screen, C before B; the lambda's copy of leaving keeps
            // each controller alive while its presenter releases it.
            for (auto it = leaving.rbegin(); it != leaving.rend(); ++it) {
                UIViewController& controller = **it;
                if (controller.view_) {
                    controller.view_->removeFromSuperview();
                }
                if (auto backdrop = std::exchange(controller.backdrop_, nullptr)) {
                    backdrop->removeFromSuperview();
                }
                controller.beingDismissed_ = false;
                if (UIViewController* presenter = std::exchange(controller.presenting_, nullptr)) {
                    // Clearing presented_ is what allows the presenter to present again.
                    presenter->presented_.reset();
                }
            }
            if (completion) {
                completion();
            }
        });
}

} // namespace vantrel::uikit
