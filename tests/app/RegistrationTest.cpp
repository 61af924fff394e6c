/*
 * Compares the app's native classes with a table written out here: each class's superclass,
 * protocols, properties, the selectors it answers with its own methods, and the order of
 * registration. The other tests check that native creation makes the screens and the delegate but
 * refuses the generic cells, that an outlet holds its view weakly, and that the delegate's window
 * property keeps the window it is given. SetUp registers all app classes, and every test works
 * through the platform's class registry.
 */
#include "app/AppClasses.h"
#include "app/AppConstants.h"
#include "app/AppDelegate.h"
#include "app/screens/AuthorizationVC.h"
#include "app/screens/WelcomeWindowVC.h"
#include "platform/foundation/Error.h"
#include "platform/runtime/NativeObject.h"
#include "platform/uikit/UIKit.h"
#include "platform/uikit/UIKitClasses.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace vantrel;
using runtime::ClassRegistry;
using runtime::NativeClass;
using runtime::NativeObject;
using runtime::Value;

namespace {

// A declared property; when the type is empty only the name is checked.
struct Property {
    std::string name;
    std::string type;
    std::string attributes;
};

// One row of the app's class table: what the platform finds under each name.
struct Expected {
    std::string name;
    std::string superclass;
    std::vector<std::string> protocols;
    std::vector<Property> properties;
    // Selectors the class must answer with a method of its own, not one it inherits.
    std::vector<std::string> selectors;
};

// Every outlet is expected with the attributes nonatomic,assign.
std::vector<Property> outlets(const std::vector<std::pair<std::string, std::string>>& namesAndTypes) {
    std::vector<Property> properties;
    for (const auto& [name, type] : namesAndTypes) {
        properties.push_back({name, type, "nonatomic,assign"});
    }
    return properties;
}

// Each outlet's read and write selectors.
std::vector<std::string> accessors(const std::vector<Property>& properties) {
    std::vector<std::string> selectors;
    for (const auto& property : properties) {
        std::string setter = "set" + property.name + ":";
        // The first letter of the name is capitalised, so loginField gives the selectors
        // loginField and setLoginField:.
        setter[3] = static_cast<char>(std::toupper(static_cast<unsigned char>(setter[3])));
        selectors.push_back(property.name);
        selectors.push_back(setter);
    }
    return selectors;
}

// a is taken by value and b is appended, so neither argument changes.
std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<std::string> kTableProtocols{"UITableViewDelegate", "UITableViewDataSource"};
const std::vector<std::string> kCollectionProtocols{"UICollectionViewDelegate", "UICollectionViewDataSource"};
// Tab controllers take the flow-layout delegate protocol besides the two collection ones.
const std::vector<std::string> kTabProtocols{"UICollectionViewDelegateFlowLayout", "UICollectionViewDelegate",
                                             "UICollectionViewDataSource"};

// The whole table, in registration order.
std::vector<Expected> table() {
    const auto mainOutlets = outlets({{"contentView", "UIView"},
                                      {"labelUserName", "UILabel"},
                                      {"menuButton", "UIButton"},
                                      {"navigationView", "UIView"}});
    const auto menuOutlets = outlets({{"navigationBar", "UINavigationBar"}, {"tableView", "UITableView"}});
    const auto loginOutlets = outlets({{"buttonLogin", "UIButton"},
                                       {"labelAuth", "UILabel"},
                                       {"labelLogin", "UILabel"},
                                       {"labelPassword", "UILabel"},
                                       {"loginField", "UITextField"},
                                       {"logoImage", "UIImageView"},
                                       {"passwordField", "UITextField"}});
    const auto tabsOutlets = outlets({{"collectionView", "UICollectionView"}});
    // Both menu controllers share these outlets and selectors.
    const std::vector<std::string> menuSelectors{"tableView:heightForRowAtIndexPath:", "viewDidLoad",
                                                 "viewDidLayoutSubviews"};
    // The order matters: the test compares the classes found here, in this order, with the order
    // AppClasses::Entries reports.
    return {
        {"AppDelegate",
         "NSObject",
         {"UIApplicationDelegate"},
         {{"window", "UIWindow", "strong,nonatomic"}},
         {"window", "setWindow:", "application:didFinishLaunchingWithOptions:", "applicationWillResignActive:",
          "applicationDidEnterBackground:", "applicationWillEnterForeground:", "applicationDidBecomeActive:",
          "applicationWillTerminate:"}},
        {"Vantrel_UI_BaseVC_1", "UIViewController", {}, {}, {"viewDidLoad"}},
        {"MainVC",
         "Vantrel_UI_BaseVC_1",
         {},
         mainOutlets,
         joined(accessors(mainOutlets),
                {"viewDidLoad", "willRotateToInterfaceOrientation:duration:", "MenuButton_TouchUpInside:"})},
        {"Vantrel_UI_BaseTVCell_1", "UITableViewCell", {}, {}, {}},
        {"Vantrel_UI_NavigationItemTVCell", "Vantrel_UI_BaseTVCell_1", {}, {}, {}},
        {"Vantrel_UI_MainMenuTVCell", "Vantrel_UI_BaseTVCell_1", {}, {}, {}},
        {"Vantrel_UI_NavigationMenuSectionHeaderView",
         "UITableViewHeaderFooterView",
         {},
         {},
         {"backgroundColor", "setBackgroundColor:"}},
        {"Vantrel_UI_BaseCVCell_1", "UICollectionViewCell", {}, {}, {}},
        {"Vantrel_UI_TabCVCell", "Vantrel_UI_BaseCVCell_1", {}, {}, {}},
        {"Vantrel_UI_BaseCollectionVC_3",
         "Vantrel_UI_BaseVC_1",
         kCollectionProtocols,
         {},
         {"viewDidLoad", "collectionView:cellForItemAtIndexPath:", "collectionView:numberOfItemsInSection:",
          "numberOfSectionsInCollectionView:", "collectionView:didSelectItemAtIndexPath:"}},
        {"Vantrel_UI_BaseTableVC_3",
         "Vantrel_UI_BaseVC_1",
         kTableProtocols,
         {},
         {"viewDidLoad", "tableView:cellForRowAtIndexPath:", "tableView:numberOfRowsInSection:",
          "numberOfSectionsInTableView:", "tableView:didSelectRowAtIndexPath:"}},
        {"Vantrel_UI_MenuNavigationController", "UINavigationController", {}, {}, {}},
        {"Vantrel_UI_ModalFullscreenVC", "Vantrel_UI_BaseVC_1", {}, {}, {}},
        {"Vantrel_UI_BaseTabsVC_2",
         "Vantrel_UI_BaseCollectionVC_3",
         kTabProtocols,
         {},
         {"collectionView:layout:sizeForItemAtIndexPath:", "scrollViewDidEndScrollingAnimation:",
          "didRotateFromInterfaceOrientation:"}},
        {"TabsVC", "Vantrel_UI_BaseTabsVC_2", kTabProtocols, tabsOutlets, accessors(tabsOutlets)},
        {"Vantrel_UI_Views_MainMenuSectionHeaderView",
         "UITableViewHeaderFooterView",
         {},
         {},
         {"backgroundColor", "setBackgroundColor:"}},
        {"Vantrel_UI_DashboardVC",
         "Vantrel_UI_BaseVC_1",
         {"WKNavigationDelegate"},
         {},
         {"viewDidLoad", "webView:didFailNavigation:withError:", "webView:didStartProvisionalNavigation:",
          "webView:didFinishNavigation:", "webView:didReceiveAuthenticationChallenge:completionHandler:"}},
        {"MainMenuVC", "Vantrel_UI_BaseTableVC_3", kTableProtocols, menuOutlets,
         joined(accessors(menuOutlets), menuSelectors)},
        {"NavigationMenuVC", "Vantrel_UI_BaseTableVC_3", kTableProtocols, menuOutlets,
         joined(accessors(menuOutlets), menuSelectors)},
        {"AuthorizationVC",
         "Vantrel_UI_BaseVC_1",
         {},
         loginOutlets,
         joined(accessors(loginOutlets), {"didReceiveMemoryWarning", "viewDidLoad", "viewWillAppear:",
                                          "willRotateToInterfaceOrientation:duration:"})},
        {"Vantrel_UI_WelcomeWindowVC", "UIViewController", {}, {}, {"viewDidLoad", "didReceiveMemoryWarning"}},
    };
}

// The class answers the selector with a method of its own: the nearest
// answer is not the one its superclass would give.
bool exportsItself(const NativeClass& nativeClass, const std::string& selector) {
    // A method found on the class counts as its own when the superclass finds a different one or
    // none, or when the class has no superclass at all.
    const auto* own = nativeClass.findMethod(selector);
    return own && (!nativeClass.superclass() || nativeClass.superclass()->findMethod(selector) != own);
}

class RegistrationTest : public ::testing::Test {
protected:
    void SetUp() override { ui::AppClasses::RegisterAll(); }
    // Every test reads the one registry that uikit::UIKitClasses::registry returns.
    ClassRegistry& registry = uikit::UIKitClasses::registry();
};

} // namespace

TEST_F(RegistrationTest, EveryClassIsRegisteredAsTheTableSays) {
    std::vector<std::string> expectedOrder;
    for (const Expected& expected : table()) {
        SCOPED_TRACE(expected.name);
        const NativeClass* nativeClass = registry.lookup(expected.name);
        // A class missing from the registry fails and is left out of expectedOrder, so the order
        // check compares only the classes found.
        if (!nativeClass) {
            ADD_FAILURE() << "not registered";
            continue;
        }
        expectedOrder.push_back(expected.name);
        EXPECT_EQ(nativeClass->superclassName(), expected.superclass);
        // Protocols compare as sets, so order and duplicates are ignored, and conformsToProtocol
        // must also hold for each one.
        EXPECT_EQ(std::set<std::string>(nativeClass->protocols().begin(), nativeClass->protocols().end()),
                  std::set<std::string>(expected.protocols.begin(), expected.protocols.end()));
        for (const std::string& protocol : expected.protocols) {
            EXPECT_TRUE(nativeClass->conformsToProtocol(protocol)) << protocol;
        }

        std::vector<Property> properties = expected.properties;
        // A class that adopts any protocol also lists hash, superclass, description and
        // debugDescription; their type and attributes go unchecked.
        if (!expected.protocols.empty()) {
            for (const char* name : {"hash", "superclass", "description", "debugDescription"}) {
                properties.push_back({name, "", ""});
            }
        }
        for (const Property& property : properties) {
            auto found = std::find_if(nativeClass->properties().begin(), nativeClass->properties().end(),
                                      [&](const auto& p) { return p.name == property.name; });
            ASSERT_NE(found, nativeClass->properties().end()) << property.name;
            if (!property.type.empty()) {
                EXPECT_EQ(found->type, property.type) << property.name;
                EXPECT_EQ(found->attributes, property.attributes) << property.name;
            }
        }
        // The counts must match as well, so the class may declare no property beyond those
        // expected.
        EXPECT_EQ(nativeClass->properties().size(), properties.size());
        // Its own exports, not what it inherits: the platform's controller
        // already answers viewDidLoad and the rotation notices.
        for (const std::string& selector : expected.selectors) {
            EXPECT_TRUE(exportsItself(*nativeClass, selector)) << selector;
        }
    }

    std::vector<std::string> registeredOrder;
    // Entries gives the registration order, which must equal the table's order.
    for (const auto& entry : ui::AppClasses::Entries()) {
        registeredOrder.emplace_back(entry.nativeName);
    }
    EXPECT_EQ(registeredOrder, expectedOrder);
}

TEST_F(RegistrationTest, NativeInitMakesTheScreensAndRefusesTheGenericCells) {
    // Native creation must yield an app object of the screen's own type behind the native one.
    EXPECT_NE(std::dynamic_pointer_cast<ui::AuthorizationVC>(registry.create("AuthorizationVC")->appObject()), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<ui::WelcomeWindowVC>(registry.create("Vantrel_UI_WelcomeWindowVC")->appObject()),
              nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<ui::AppDelegate>(registry.create("AppDelegate")->appObject()), nullptr);

    for (const char* cell : {"Vantrel_UI_BaseTVCell_1", "Vantrel_UI_BaseCVCell_1", "Vantrel_UI_NavigationItemTVCell",
                             "Vantrel_UI_MainMenuTVCell"}) {
        // A cell class absent from the registry is skipped rather than failed.
        if (!registry.lookup(cell)) {
            continue;
        }
        try {
            // Creation must throw a foundation::Error whose message holds the generic-init refusal
            // text; a successful creation fails that case.
            registry.create(cell);
            ADD_FAILURE() << cell << " was made";
        } catch (const foundation::Error& error) {
            EXPECT_NE(std::string(error.what()).find(ui::constants::GenericInitRefusal), std::string::npos) << cell;
        }
    }
}

TEST_F(RegistrationTest, OutletsDoNotKeepTheirViewsAlive) {
    auto screen = ui::AppClasses::Make<ui::AuthorizationVC>();
    NativeObject& native = *NativeObject::of(*screen);
    // The button is owned only by this shared pointer; the outlet setter is given its native
    // object.
    auto button = registry.adopt(std::make_unique<uikit::UIButton>(), "UIView");
    registry.send(native, "setButtonLogin:", {Value(NativeObject::of(*button))});
    EXPECT_EQ(registry.send(native, "buttonLogin").asObject(), NativeObject::of(*button));

    // Dropping the last owner must free the button, after which the outlet reads back as none, so
    // the outlet kept no strong reference.
    std::weak_ptr<uikit::UIButton> watch = button;
    button.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(registry.send(native, "buttonLogin").isNone());
}

TEST_F(RegistrationTest, DelegateKeepsTheWindowItIsGiven) {
    auto delegate = ui::AppClasses::Make<ui::AppDelegate>();
    NativeObject& native = *NativeObject::of(*delegate);
    EXPECT_TRUE(native.nativeClass().conformsToProtocol("UIApplicationDelegate"));
    auto window = registry.adopt(std::make_unique<uikit::UIWindow>(), "UIWindow");
    registry.send(native, "setWindow:", {Value(NativeObject::of(*window))});
    // Unlike the outlets, the window property is strong, and the app side's Window() returns the
    // same window that was set natively.
    EXPECT_EQ(delegate->Window(), window);
    EXPECT_EQ(registry.send(native, "window").asObject(), NativeObject::of(*window));
}
