/*
 * Fills the shared class registry with UIKit's native classes and the protocols it asks app
 * objects about, once, on the first call of registry(). Each class is named with its superclass
 * and placed after the superclass it names. The controller class gets method entries that forward
 * its selectors to UIViewController's virtuals. Each protocol carries two lists of message names:
 * the first required, the second optional.
 */
#include "platform/uikit/UIKitClasses.h"

#include "platform/uikit/controllers/UIViewController.h"

namespace vantrel::uikit {

using runtime::ClassRegistry;
using runtime::NativeClass;
using runtime::NativeProtocol;

// The function-local static makes the lambda succeed at most once; every later call returns the
// same reference.
ClassRegistry& UIKitClasses::registry() {
    // Registered on first use; a failed attempt (a sealed registry) is tried
    // again, and raises again, on the next use.
    static ClassRegistry& shared = []() -> ClassRegistry& {
        // UIKit's classes go into the shared registry rather than a private one, so app classes
        // registered there can name them as superclasses.
        ClassRegistry& registry = ClassRegistry::shared();
        registerInto(registry);
        return registry;
    }();
    return shared;
}

void UIKitClasses::registerInto(ClassRegistry& registry) {
    // Every message of the delegate protocol is optional: the application
    // sends only those the delegate answers.
    registry.registerProtocol(NativeProtocol(
        "UIApplicationDelegate", {},
        {"window", "setWindow:", "application:didFinishLaunchingWithOptions:", "applicationWillResignActive:",
         "applicationDidEnterBackground:", "applicationWillEnterForeground:", "applicationDidBecomeActive:",
         "applicationWillTerminate:"}));

    registry.registerClass(NativeClass("UIResponder", "NSObject"));
    registry.registerClass(NativeClass("UIApplication", "UIResponder"));
    registry.registerClass(NativeClass("UIView", "UIResponder"));
    registry.registerClass(NativeClass("UIWindow", "UIView"));
    registry.registerClass(NativeClass("UINavigationBar", "UIView"));

    // Each entry binds a selector to a UIViewController member; selectors without arguments map
    // straight onto member functions.
    registry.registerClass(
        NativeClass("UIViewController", "UIResponder")
            .method("viewDidLoad", &UIViewController::viewDidLoad)
            .method("viewWillAppear:", &UIViewController::viewWillAppear)
            .method("viewDidLayoutSubviews", &UIViewController::viewDidLayoutSubviews)
            .method("didReceiveMemoryWarning", &UIViewController::didReceiveMemoryWarning)
            .method("willRotateToInterfaceOrientation:duration:",
                    [](UIViewController& controller, int orientation, double duration) {
                        // The orientation argument arrives as an int and is cast to
                        // UIInterfaceOrientation before the virtual runs; the duration passes
                        // unchanged.
                        controller.willRotateToInterfaceOrientation(static_cast<UIInterfaceOrientation>(orientation),
                                                                    duration);
                    })
            .method("didRotateFromInterfaceOrientation:", [](UIViewController& controller, int orientation) {
                // The same cast for the one-argument rotation notice.
                controller.didRotateFromInterfaceOrientation(static_cast<UIInterfaceOrientation>(orientation));
            }));
    // Registers no methods of its own and names UIViewController as its superclass.
    registry.registerClass(NativeClass("UINavigationController", "UIViewController"));

    // The list views. App cells and header views derive from these classes,
    // and app screens adopt these protocols; the views ask their questions
    // through the C++ interfaces of the same names (see UIScrollViewDelegate).
    registry.registerProtocol(NativeProtocol("UIScrollViewDelegate", {}, {"scrollViewDidEndScrollingAnimation:"}));
    // A table data source must answer the row count and the cell for a path; the section count is
    // optional.
    registry.registerProtocol(NativeProtocol("UITableViewDataSource",
                                             {"tableView:numberOfRowsInSection:", "tableView:cellForRowAtIndexPath:"},
                                             {"numberOfSectionsInTableView:"}));
    // The end-of-scroll message from UIScrollViewDelegate is listed again here, as optional, among
    // this delegate's own messages.
    registry.registerProtocol(NativeProtocol("UITableViewDelegate", {},
                                             {"tableView:heightForRowAtIndexPath:",
                                              "tableView:didSelectRowAtIndexPath:",
                                              "scrollViewDidEndScrollingAnimation:"}));
    // Collection views mirror tables: item count and cell required, section count optional.
    registry.registerProtocol(NativeProtocol("UICollectionViewDataSource",
                                             {"collectionView:numberOfItemsInSection:",
                                              "collectionView:cellForItemAtIndexPath:"},
                                             {"numberOfSectionsInCollectionView:"}));
    registry.registerProtocol(NativeProtocol(
        "UICollectionViewDelegate", {},
        {"collectionView:didSelectItemAtIndexPath:", "scrollViewDidEndScrollingAnimation:"}));
    // Item sizing for the flow layout is a protocol of its own, with its one message optional.
    registry.registerProtocol(
        NativeProtocol("UICollectionViewDelegateFlowLayout", {}, {"collectionView:layout:sizeForItemAtIndexPath:"}));
    registry.registerClass(NativeClass("UIScrollView", "UIView"));
    registry.registerClass(NativeClass("UITableView", "UIScrollView"));
    // Cells and header views derive from UIView, not from the list views that show them.
    registry.registerClass(NativeClass("UITableViewCell", "UIView"));
    registry.registerClass(NativeClass("UITableViewHeaderFooterView", "UIView"));
    registry.registerClass(NativeClass("UICollectionView", "UIScrollView"));
    registry.registerClass(NativeClass("UICollectionViewCell", "UIView"));
}

} // namespace vantrel::uikit
