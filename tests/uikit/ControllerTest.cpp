/*
 * Exercises view controller behaviour: lazy view loading, custom loadView, parent and child
 * containment, installation as a window's root, device profiles, and the appearance of contained
 * children. RecordingController counts view loads, layout passes and appearances. It writes one
 * "name will/did parent" line per containment notice into a journal. The journal may be shared, so
 * several controllers build one ordered sequence. Layout counts are awaited through
 * RunLoop::runUntil with a two-second limit, and tests that depend on screen size first set a
 * device profile through TestEnvironment.
 */
#include "platform/foundation/Error.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/DeviceProfile.h"
#include "platform/uikit/UIDevice.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIWindow.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace vantrel::uikit;
using vantrel::foundation::Error;
using vantrel::foundation::RunLoop;
using namespace std::chrono_literals;

namespace {

// Records the notices it receives, in order, into a journal it may share.
class RecordingController : public UIViewController {
public:
    // With no journal given, the controller writes to its own vector. A shared journal must
    // outlive every controller that writes to it.
    explicit RecordingController(std::string name, std::vector<std::string>* journal = nullptr)
        : name_(std::move(name)), journal_(journal ? journal : &own_) {}

    const std::vector<std::string>& journal() const { return *journal_; }
    int loads = 0;
    int layouts = 0;
    int appearances = 0;

    void viewDidLoad() override {
        ++loads;
        // The view is there, sized to the screen, when this runs.
        loadedBounds = view()->bounds();
    }
    void viewDidLayoutSubviews() override { ++layouts; }
    void viewWillAppear(bool) override { ++appearances; }
    void willMoveToParentViewController(UIViewController* parent) override { note("will", parent); }
    void didMoveToParentViewController(UIViewController* parent) override { note("did", parent); }

    CGRect loadedBounds;

private:
    void note(const char* what, UIViewController* parent) {
        // The cast yields null for a null parent and for any parent that is not a
        // RecordingController; both are written as "none".
        auto* named = dynamic_cast<RecordingController*>(parent);
        // A child named "child" moving to a parent named "first" writes "child will first".
        journal_->push_back(name_ + " " + what + " " + (named ? named->name_ : "none"));
    }

    std::string name_;
    std::vector<std::string> own_;
    std::vector<std::string>* journal_;
};

} // namespace

TEST(ControllerTest, ViewLoadsOnceAndOnlyOnFirstAccess) {
    // The tablet profile gives the 768 by 1024 screen that the loaded view's bounds are checked
    // against.
    TestEnvironment environment(DeviceProfile::tablet());
    auto controller = std::make_shared<RecordingController>("screen");
    controller->setTitle("Title");
    EXPECT_FALSE(controller->isViewLoaded());
    // Asking with viewIfLoaded does not load the view.
    EXPECT_EQ(controller->viewIfLoaded(), nullptr);
    EXPECT_EQ(controller->loads, 0);

    auto view = controller->view();
    EXPECT_TRUE(controller->isViewLoaded());
    // A second view() call returns the same view and does not load again, so loads stays 1.
    EXPECT_EQ(controller->view(), view);
    EXPECT_EQ(controller->loads, 1);
    EXPECT_EQ(controller->loadedBounds, (CGRect{0, 0, 768, 1024}));
}

TEST(ControllerTest, LoadViewOverrideProvidesTheView) {
    struct Custom : UIViewController {
        // A loadView override supplies the view through setView; its frame is kept as given.
        void loadView() override { setView(std::make_shared<UIView>(CGRect{0, 0, 10, 20})); }
    };
    struct Broken : UIViewController {
        // A loadView that sets no view makes view() throw Error rather than return null.
        void loadView() override {}
    };
    auto custom = std::make_shared<Custom>();
    EXPECT_EQ(custom->view()->frame(), (CGRect{0, 0, 10, 20}));
    auto broken = std::make_shared<Broken>();
    EXPECT_THROW(broken->view(), Error);
}

TEST(ControllerTest, ContainmentMovesAChildBetweenParentsWithNoticesInOrder) {
    std::vector<std::string> journal;
    auto first = std::make_shared<RecordingController>("first", &journal);
    auto second = std::make_shared<RecordingController>("second", &journal);
    auto child = std::make_shared<RecordingController>("child", &journal);

    // The journal shows that adding a child sends its will notice itself; the did notice is left
    // to the caller on the next line.
    first->addChildViewController(child);
    child->didMoveToParentViewController(first.get());
    EXPECT_EQ(child->parentViewController(), first.get());

    // Moving to another parent first detaches the child from the old one, sending did with no
    // parent, and then sends will for the new one.
    second->addChildViewController(child);
    child->didMoveToParentViewController(second.get());
    EXPECT_EQ(child->parentViewController(), second.get());
    EXPECT_TRUE(first->childViewControllers().empty());
    EXPECT_EQ(second->childViewControllers(), (std::vector<std::shared_ptr<UIViewController>>{child}));

    // Adding again to the same parent changes nothing.
    second->addChildViewController(child);
    EXPECT_EQ(second->childViewControllers().size(), 1u);

    std::weak_ptr<UIViewController> weakChild = child;
    // The caller sends will with no parent; removeFromParentViewController then sends did with no
    // parent itself, as the journal's last line shows.
    child->willMoveToParentViewController(nullptr);
    child->removeFromParentViewController();
    EXPECT_EQ(child->parentViewController(), nullptr);
    EXPECT_TRUE(second->childViewControllers().empty());

    EXPECT_EQ(journal, (std::vector<std::string>{
                           "child will first",
                           "child did first",
                           "child did none",  // taken from the first parent
                           "child will second",
                           "child did second",
                           "child will none",
                           "child did none",
                       }));

    // A child that only its parent held stays alive through its removal notice.
    second->addChildViewController(child);
    child.reset();
    // The child is held only by the parent's list here, and once removal returns it must be gone.
    second->childViewControllers().back()->removeFromParentViewController();
    EXPECT_TRUE(weakChild.expired());
}

TEST(ControllerTest, RootViewFillsTheWindowAndHearsEachLayoutPass) {
    auto window = std::make_shared<UIWindow>(CGRect{0, 0, 300, 500});
    auto root = std::make_shared<RecordingController>("root");
    window->setRootViewController(root);
    // Installing a root fits its view to the window's bounds and makes the window its superview.
    EXPECT_EQ(root->view()->frame(), window->bounds());
    EXPECT_EQ(root->view()->superview(), window.get());
    EXPECT_EQ(root->view()->window(), window.get());
    // It appears with the window, not before.
    EXPECT_EQ(root->appearances, 0);
    window->makeKeyAndVisible();
    // A second makeKeyAndVisible sends no second appearance.
    window->makeKeyAndVisible();
    EXPECT_EQ(root->appearances, 1);

    ASSERT_TRUE(RunLoop::runUntil([&] { return root->layouts == 1; }, 2s));
    // Adding a subview to the root view leads to another layout pass.
    root->view()->addSubview(std::make_shared<UIView>());
    ASSERT_TRUE(RunLoop::runUntil([&] { return root->layouts == 2; }, 2s));
    // Resizing the window resizes the root view to match and leads to a third pass.
    window->setFrame({0, 0, 400, 600});
    ASSERT_TRUE(RunLoop::runUntil([&] { return root->layouts == 3; }, 2s));
    EXPECT_EQ(root->view()->frame(), (CGRect{0, 0, 400, 600}));

    // A new root replaces the old one's view.
    auto next = std::make_shared<RecordingController>("next");
    // On a window that is already visible, the new root appears at once, and the old root's view
    // is taken out of the window.
    window->setRootViewController(next);
    EXPECT_EQ(next->appearances, 1);
    EXPECT_EQ(root->view()->superview(), nullptr);
    EXPECT_EQ(window->subviews(), (std::vector<std::shared_ptr<UIView>>{next->view()}));
}

TEST(ControllerTest, DeviceProfilesDescribeScreenAndDevice) {
    TestEnvironment environment;
    struct Case {
        const char* name;
        CGRect bounds;
        CGFloat scale;
        CGRect nativeBounds;
        UIUserInterfaceIdiom idiom;
    };
    // Native bounds are the point bounds times the scale, for example 375 × 3 = 1125 and 812 × 3 =
    // 2436 for the notched profile.
    const Case cases[] = {
        {"phone", {0, 0, 375, 667}, 2, {0, 0, 750, 1334}, UIUserInterfaceIdiom::Phone},
        {"notched", {0, 0, 375, 812}, 3, {0, 0, 1125, 2436}, UIUserInterfaceIdiom::Phone},
        {"tablet", {0, 0, 768, 1024}, 2, {0, 0, 1536, 2048}, UIUserInterfaceIdiom::Pad},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        environment.setDevice(DeviceProfile::named(c.name));
        EXPECT_EQ(UIScreen::mainScreen().bounds(), c.bounds);
        EXPECT_EQ(UIScreen::mainScreen().scale(), c.scale);
        EXPECT_EQ(UIScreen::mainScreen().nativeBounds(), c.nativeBounds);
        EXPECT_EQ(UIDevice::currentDevice().userInterfaceIdiom(), c.idiom);
    }
    // A name with no profile throws Error instead of falling back to a default.
    EXPECT_THROW(DeviceProfile::named("watch"), Error);

    unsetenv("VANTREL_DEVICE");
    // With the variable unset, the profile defaults to "phone".
    EXPECT_EQ(DeviceProfile::fromEnvironment().name, "phone");
    setenv("VANTREL_DEVICE", "notched", 1);
    EXPECT_EQ(DeviceProfile::fromEnvironment().name, "notched");
    setenv("VANTREL_DEVICE", "laptop", 1);
    // An unknown name in the variable throws just as an unknown name passed directly does.
    EXPECT_THROW(DeviceProfile::fromEnvironment(), Error);
    // Unsets the variable again so later tests start from the default.
    unsetenv("VANTREL_DEVICE");
}

// A screen made of child screens (a menu and a tab area beside each other)
// shows them with itself: each child whose view lies in its view appears too.
TEST(ControllerTest, ChildrenWhoseViewsAreShownAppearWithTheirParent) {
    auto parent = std::make_shared<RecordingController>("parent");
    auto shownChild = std::make_shared<RecordingController>("shown");
    auto hiddenChild = std::make_shared<RecordingController>("apart");
    for (const auto& child : {shownChild, hiddenChild}) {
        parent->addChildViewController(child);
        child->didMoveToParentViewController(parent.get());
    }
    parent->view()->addSubview(std::make_shared<UIView>());
    // The shown child's view sits two levels under the parent's view, inside an extra plain view;
    // the other child's view is never added anywhere.
    parent->view()->subviews().back()->addSubview(shownChild->view());

    auto window = std::make_shared<UIWindow>();
    window->setRootViewController(parent);
    window->makeKeyAndVisible();
    // Each controller whose view is in the window's tree appears once; the child whose view is
    // outside it gets no appearance.
    EXPECT_EQ(parent->appearances, 1);
    EXPECT_EQ(shownChild->appearances, 1);
    EXPECT_EQ(hiddenChild->appearances, 0);
}
