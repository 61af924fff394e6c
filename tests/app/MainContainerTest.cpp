/*
 * Drives the main container screen inside the window that MenuFixture provides. Each test builds
 * the screen with showMain, acts on it by taps, swipes, direct handler calls or clock steps, then
 * pumps the run loop and checks frames, images, alerts and the side menu's navigation stack. The
 * fixture sends diagnostic log lines into its own vector. In TearDown it puts back orientation,
 * the foundation environment and the log sink, so a test that freezes the clock or turns the
 * device leaves nothing behind. Cases cover opening and closing the menu, choices made online and
 * offline, margins and header placement per device and turn, hidden controls, replaced views, and
 * a browse against a local demo portal.
 */
#include "app/AppClasses.h"
#include "app/AppConstants.h"
#include "app/AppTheme.h"
#include "app/screens/MainVC.h"
#include "app/screens/NavigationMenuVC.h"
#include "core/ConnectionInfo.h"
#include "core/EntryRecord.h"
#include "core/GatewayVM.h"
#include "core/MainMenuVM.h"
#include "platform/foundation/DiagnosticLog.h"
#include "platform/foundation/FoundationEnvironment.h"
#include "platform/net/NetEnvironment.h"
#include "platform/uikit/drawing/Renderer.h"
#include "platform/uikit/drawing/Snapshot.h"
#include "tests/app/MenuFixture.h"
#include "tools/portal-demo/DemoPortal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

using namespace vantrel;
using namespace vantrel::uikit;
using foundation::NSIndexPath;
using vantrel::testing::AlertSeen;
using vantrel::testing::entryJson;

namespace {

// The alert expected each time a folder or page is refused offline; tests compare alerts() with
// one copy of it per refusal, in order.
const AlertSeen kOffline{std::string(ui::constants::AlertTitle), std::string(ui::constants::OfflineMessage)};

// The helper takes kind before code, but the record's constructor takes code before kind, so the
// arguments are reordered when passed on. Tests pass kind 0 for a folder, which pushes a list, and
// kind 1 for a page, which opens a tab.
std::shared_ptr<core::EntryRecord> entry(const std::string& title, int kind, const std::string& code,
                                         const std::string& path) {
    return std::make_shared<core::EntryRecord>(title, code, kind, 0, path, nullptr, nullptr);
}

class MainContainerTest : public vantrel::testing::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // setSink returns the sink it replaces, kept so TearDown can put it back. The lambda
        // captures this, so the sink must be restored before the fixture is destroyed or later log
        // lines would be written into a dead vector.
        savedSink_ = foundation::DiagnosticLog::setSink([this](std::string_view line) { lines.emplace_back(line); });
        // The application is shared across tests, so each test starts upright whatever the
        // previous one left.
        application().setDeviceOrientation(UIDeviceOrientation::Portrait);
    }

    void TearDown() override {
        application().setDeviceOrientation(UIDeviceOrientation::Portrait);
        // An empty environment drops any fixed clock that a slide test set with replace({now}).
        foundation::FoundationEnvironment::replace({});
        // Restored before the base TearDown so nothing logged during fixture teardown reaches this
        // object's vector.
        foundation::DiagnosticLog::setSink(savedSink_);
        MenuFixture::TearDown();
    }

    static UIApplication& application() { return UIApplication::sharedApplication(); }

    // The main container as the last screen of the window's stack, as the
    // app shows it; `before` runs on the screen before its view loads.
    void showMain(const std::function<void(ui::MainVC&)>& before = {}) {
        // A fresh screen on each call, so a test that calls showMain in a loop works on a new main
        // each time.
        main = ui::AppClasses::Make<ui::MainVC>();
        if (before) {
            // Runs before the navigation stack is built around the screen, which lets SetHeaderBar
            // and similar setters supply the views the layout uses.
            before(*main);
        }
        auto stack = std::make_shared<UINavigationController>(main);
        // The container draws its own header bar, so the stack's bar is hidden at once, without
        // animation.
        stack->setNavigationBarHidden(true, false);
        // The containment order is addChildViewController, then adding the view, then
        // didMoveToParentViewController with the new parent.
        root_->addChildViewController(stack);
        stack->view()->setFrame(window_->bounds());
        // It fills the window in every turn, as the window's root would.
        stack->view()->setAutoresizingMask(UIViewAutoresizing::FlexibleWidth | UIViewAutoresizing::FlexibleHeight);
        root_->view()->addSubview(stack->view());
        stack->didMoveToParentViewController(root_.get());
        // Lays out now so every frame checked by the tests is final.
        layout();
    }

    // The width of the panel's model frame: 0 when closed and 300 when open, as the tests expect.
    // During a slide the shown width comes from presentationFrame instead.
    CGFloat panelWidth() const { return main->MenuPanel()->frame().size.width; }
    // The toggle's image name tells the menu state: MenuClosedImage or MenuOpenImage.
    std::string menuPicture() const { return main->MenuToggleButton()->imageForState(UIControlState::Normal)->name(); }
    std::size_t openTabs() const { return main->Tabs()->ViewModel()->Items.size(); }

    // Null when the top of the menu stack is not a navigation list, as when only the main menu
    // sits at the root.
    std::shared_ptr<ui::NavigationMenuVC> topList() const {
        return std::dynamic_pointer_cast<ui::NavigationMenuVC>(main->MenuNavigation()->topViewController());
    }

    // The starting point for the swipes that open and close the menu.
    CGPoint middleOfWindow() const { return {window_->bounds().size.width / 2, window_->bounds().size.height / 2}; }

    std::shared_ptr<ui::MainVC> main;
    std::vector<std::string> lines;

private:
    foundation::DiagnosticLog::Sink savedSink_;
};

// At start the menu is closed, the full-screen button hidden and no page
// open; the main menu is the side menu's root, and the header and page area
// sit where the layout puts them.
TEST_F(MainContainerTest, StartsClosedWithNothingOpen) {
    showMain();
    EXPECT_TRUE(main->IsMenuClosed());
    // Closed means a panel width of 0, not merely a hidden panel.
    EXPECT_EQ(panelWidth(), 0);
    EXPECT_EQ(menuPicture(), ui::constants::MenuClosedImage);
    EXPECT_TRUE(main->FullScreenButton()->isHidden());
    const auto fullScreen = main->FullScreenButton()->imageForState(UIControlState::Normal);
    ASSERT_TRUE(fullScreen);
    // A template image takes its colour from the button's tint, which is checked below against the
    // theme's foreground.
    EXPECT_EQ(fullScreen->renderingMode(), UIImageRenderingMode::AlwaysTemplate) << "drawn in the foreground colour";
    // Insets of -5 on every side make the image's alignment rect 5 points larger than the image
    // each way.
    EXPECT_EQ(fullScreen->alignmentRectInsets(), (UIEdgeInsets{-5, -5, -5, -5}));
    EXPECT_EQ(main->FullScreenButton()->tintColor(), ui::AppTheme::ForegroundColor());
    // The status bar band takes the header's colour, so the header seems to run up under it.
    EXPECT_EQ(window_->statusBarView()->backgroundColor(), ui::AppTheme::HeaderBackground());
    EXPECT_EQ(openTabs(), 0U);
    EXPECT_EQ(main->MenuNavigation()->viewControllers().size(), 1U);
    EXPECT_EQ(main->MenuNavigation()->topViewController(), main->MainMenu());
    EXPECT_FALSE(main->MenuNavigation()->interactivePopGestureRecognizer()->isEnabled());

    // The page area sits 10 points in from each side of the content and starts at y 50, right
    // under the 50-point header. For a content width of 375, the page area would be 355 wide.
    const CGRect content = main->ContentView()->frame();
    EXPECT_EQ(main->HeaderBar()->frame().size.height, 50);
    const CGRect page = main->PageArea()->frame();
    EXPECT_EQ(page.origin.x, 10);
    EXPECT_EQ(page.origin.y, 50);
    EXPECT_EQ(page.size.width, content.size.width - 20);
    EXPECT_EQ(main->MenuToggleButton()->frame().origin.x, 10);
    // The menu container keeps its 250 width even while the panel is closed at 0.
    EXPECT_EQ(main->MenuContainer()->frame().size.width, 250);
    // The tab view fills the page area exactly: its bounds, converted into the page area's
    // coordinates, equal the page area's bounds.
    EXPECT_EQ(main->Tabs()->view()->convertRectToView(main->Tabs()->view()->bounds(), main->PageArea().get()),
              main->PageArea()->bounds());
}

// The menu button toggles; a swipe right opens a closed menu only, a swipe
// left closes an open one only.
TEST_F(MainContainerTest, ButtonAndSwipesOpenAndCloseTheMenu) {
    showMain();
    // One step of the sequence: a label for the trace, the action, and the state expected after
    // it.
    struct Step {
        const char* what;
        std::function<void()> act;
        bool closedAfter;
    };
    // The steps run in order, each starting from the state the last one left. Each swipe is tried
    // both where it should change the state and where it should not. The handler is also called
    // directly, without a tap.
    const std::vector<Step> steps{
        {"button opens", [&] { ASSERT_TRUE(tapAt(*window_, centre(*main->MenuToggleButton()))); }, false},
        {"swipe right leaves it open", [&] { swipeFrom(*window_, middleOfWindow(), UISwipeGestureRecognizerDirection::Right); }, false},
        {"swipe left closes", [&] { swipeFrom(*window_, middleOfWindow(), UISwipeGestureRecognizerDirection::Left); }, true},
        {"swipe left leaves it closed", [&] { swipeFrom(*window_, middleOfWindow(), UISwipeGestureRecognizerDirection::Left); }, true},
        {"swipe right opens", [&] { swipeFrom(*window_, middleOfWindow(), UISwipeGestureRecognizerDirection::Right); }, false},
        {"button closes", [&] { ASSERT_TRUE(tapAt(*window_, centre(*main->MenuToggleButton()))); }, true},
        {"its handler opens", [&] { main->MenuToggleClicked(*main->MenuToggleButton()); }, false},
        {"its handler closes", [&] { main->MenuToggleClicked(*main->MenuToggleButton()); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        // Lets tap and swipe handlers run and animations end before the checks.
        pump();
        EXPECT_EQ(main->IsMenuClosed(), step.closedAfter);
        EXPECT_EQ(panelWidth(), step.closedAfter ? 0 : 300);
        EXPECT_EQ(menuPicture(), step.closedAfter ? ui::constants::MenuClosedImage : ui::constants::MenuOpenImage);
    }
}

// The menu slides over half a second; a toggle during the slide turns it
// round from where it is shown, and twenty toggles in a row leave it in a
// consistent state.
TEST_F(MainContainerTest, TogglesDuringTheSlideReverseIt) {
    showMain();
    // With animations left running, the panel's model frame changes at once while its presentation
    // frame follows the clock. The clock moves only when the environment is replaced with a later
    // time.
    environment_.setAnimationsCompleteImmediately(false);
    auto now = std::chrono::system_clock::now();
    foundation::FoundationEnvironment::replace({now});
    main->ToggleMenu();
    EXPECT_EQ(panelWidth(), 300) << "the model value is final at once";
    // 250 ms is half of the half-second slide. A linear slide would show 150 of 300 here; the
    // check accepts anything strictly between 100 and 200.
    now += std::chrono::milliseconds(250);
    foundation::FoundationEnvironment::replace({now});
    const CGFloat halfway = main->MenuPanel()->presentationFrame().size.width;
    EXPECT_GT(halfway, 100);
    EXPECT_LT(halfway, 200);

    // The reversal sets the model to closed at once. The shown width must stay within 1 point of
    // where the opening slide had reached, with no jump to 0 or 300.
    main->ToggleMenu();
    EXPECT_TRUE(main->IsMenuClosed());
    EXPECT_EQ(panelWidth(), 0);
    EXPECT_NEAR(main->MenuPanel()->presentationFrame().size.width, halfway, 1) << "it turns round where it is";

    // Twenty toggles 20 ms apart, an even count, so the model ends closed again. Each toggle
    // reverses a slide still in progress.
    for (int i = 0; i < 20; ++i) {
        main->ToggleMenu();
        now += std::chrono::milliseconds(20);
        foundation::FoundationEnvironment::replace({now});
    }
    EXPECT_TRUE(main->IsMenuClosed());
    // One second after the last toggle any slide has ended, so the shown width must equal the
    // closed model's 0.
    now += std::chrono::seconds(1);
    foundation::FoundationEnvironment::replace({now});
    EXPECT_EQ(main->MenuPanel()->presentationFrame().size.width, 0);
    // A last toggle, given a full second, shows the menu still opens completely after the burst.
    main->ToggleMenu();
    now += std::chrono::seconds(1);
    foundation::FoundationEnvironment::replace({now});
    EXPECT_FALSE(main->IsMenuClosed());
    EXPECT_EQ(main->MenuPanel()->presentationFrame().size.width, 300);
    EXPECT_EQ(menuPicture(), ui::constants::MenuOpenImage);
}

// A main-menu entry and a folder push a list titled after them and leave the
// menu open; a page opens as a tab (once, however often chosen), shows the
// full-screen button and closes the menu; closing the last tab hides it again.
TEST_F(MainContainerTest, ChosenEntriesOpenListsAndPages) {
    showMain();
    main->OpenMenu();
    pump();
    main->OnMainMenuEntrySelected((*main->MainMenu()->ViewModel()->Items)[0]->Entry);
    // 100 ms gives the push onto the menu stack time to finish.
    pump(std::chrono::milliseconds(100));
    ASSERT_TRUE(topList());
    EXPECT_EQ(topList()->title(), core::MainMenuVM::FirstTitle);

    // A folder pushes a second list over the first, for a stack of three counting the main menu at
    // the root.
    main->OnNavigationEntrySelected(entry("Finance", 0, "fin", ""));
    pump(std::chrono::milliseconds(100));
    ASSERT_TRUE(topList());
    EXPECT_EQ(topList()->title(), "Finance");
    EXPECT_EQ(main->MenuNavigation()->viewControllers().size(), 3U);
    EXPECT_FALSE(main->IsMenuClosed());

    // The same page is chosen twice to show that tabs are keyed by path: the second choice adds no
    // tab. Reopening the menu at the end of each pass lets the second pass see it close again.
    for (int time = 0; time < 2; ++time) {
        SCOPED_TRACE(time);
        main->OnNavigationEntrySelected(entry("Revenue", 1, "rev", "dashboards/revenue"));
        pump();
        EXPECT_EQ(openTabs(), 1U);
        EXPECT_EQ(main->Tabs()->ViewModel()->Items[0]->Key(), "dashboards/revenue");
        EXPECT_FALSE(main->FullScreenButton()->isHidden());
        EXPECT_TRUE(main->IsMenuClosed());
        EXPECT_EQ(main->MenuNavigation()->viewControllers().size(), 3U) << "the menu keeps its place";
        main->OpenMenu();
        pump();
    }

    // Closing the only tab leaves no pages, which hides the full-screen button once more.
    main->Tabs()->CloseTab(0);
    pump(std::chrono::milliseconds(100));
    EXPECT_EQ(openTabs(), 0U);
    EXPECT_TRUE(main->FullScreenButton()->isHidden());
    EXPECT_TRUE(alerts().empty());
}

// Offline, a chosen folder or page warns and opens nothing; a main-menu entry
// is pushed all the same.
TEST_F(MainContainerTest, OfflineChoicesOpenNothing) {
    showMain();
    main->OpenMenu();
    pump();
    // From here the network environment reports no connection.
    net::NetEnvironment::replace({false});
    // Both choices are refused before anything is pushed or opened. The stack stays at its root,
    // the menu stays open, and one offline alert appears per choice.
    main->OnNavigationEntrySelected(entry("Finance", 0, "fin", ""));
    main->OnNavigationEntrySelected(entry("Revenue", 1, "rev", "dashboards/revenue"));
    pump();
    EXPECT_EQ(main->MenuNavigation()->viewControllers().size(), 1U);
    EXPECT_EQ(openTabs(), 0U);
    EXPECT_FALSE(main->IsMenuClosed());
    EXPECT_EQ(alerts(), (std::vector<AlertSeen>{kOffline, kOffline}));

    // A main-menu entry is pushed without the connection check, so the stack grows to two even
    // offline.
    main->OnMainMenuEntrySelected((*main->MainMenu()->ViewModel()->Items)[1]->Entry);
    pump(std::chrono::milliseconds(100));
    EXPECT_EQ(main->MenuNavigation()->viewControllers().size(), 2U);
}

// Side margins of 45 points in landscape on notched phones only; 10 elsewhere.
TEST_F(MainContainerTest, NotchedPhonesWidenTheMarginsInLandscape) {
    struct Case {
        const char* device;
        UIDeviceOrientation orientation;
        CGFloat margin;
    };
    // Only the notched device in either landscape gets 45. Portrait and face-up keep 10 even
    // there, and other devices keep 10 in landscape.
    const Case cases[] = {
        {"notched", UIDeviceOrientation::LandscapeLeft, 45}, {"notched", UIDeviceOrientation::LandscapeRight, 45},
        {"notched", UIDeviceOrientation::Portrait, 10},      {"notched", UIDeviceOrientation::FaceUp, 10},
        {"phone", UIDeviceOrientation::LandscapeLeft, 10},   {"tablet", UIDeviceOrientation::LandscapeRight, 10},
        {"tablet", UIDeviceOrientation::Portrait, 10},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.device) + " " + std::to_string(static_cast<int>(test.orientation)));
        // Each case rebuilds the window from the new device's screen bounds, so the screen takes
        // that profile's size. It first sets portrait so the screen loads upright and the turn
        // happens afterwards.
        environment_.setDevice(DeviceProfile::named(test.device));
        application().setDeviceOrientation(UIDeviceOrientation::Portrait);
        window_ = std::make_shared<UIWindow>(UIScreen::mainScreen().bounds());
        window_->setRootViewController(root_);
        window_->makeKeyAndVisible();
        showMain();
        // A static query, answered from the device profile just set in the environment.
        EXPECT_EQ(ui::MainVC::IsNotchDevice(), std::string(test.device) == "notched");
        application().setDeviceOrientation(test.orientation);
        // The turn takes effect at layout. The checks then measure the page area's gap at each
        // side, the toggle's left offset, and the full-screen button's gap from the header's right
        // edge.
        layout();
        const CGRect content = main->ContentView()->bounds();
        const CGRect page = main->PageArea()->frame();
        EXPECT_EQ(page.origin.x, test.margin);
        EXPECT_EQ(content.size.width - (page.origin.x + page.size.width), test.margin);
        EXPECT_EQ(main->MenuToggleButton()->frame().origin.x, test.margin);
        const CGRect header = main->HeaderBar()->bounds();
        const CGRect button = main->FullScreenButton()->frame();
        EXPECT_EQ(header.size.width - (button.origin.x + button.size.width), test.margin);
    }
}

// The header starts right below what the screen keeps clear at the top, in
// every turn and whether the screen was loaded upright or already turned:
// beside a notch in landscape there is no status bar, so no band above it.
TEST_F(MainContainerTest, TheHeaderStartsBelowTheStatusBarAsTheScreenIsTurned) {
    struct Case {
        const char* device;
        UIDeviceOrientation turn;
        bool loadedTurned;
        CGFloat headerTop;
    };
    // A notched device in portrait keeps 44 at the top, and in landscape nothing. Phone and tablet
    // keep 20 in landscape. loadedTurned builds the screen already turned, so both paths to the
    // final orientation are covered.
    const Case cases[] = {
        {"notched", UIDeviceOrientation::Portrait, false, 44},
        {"notched", UIDeviceOrientation::LandscapeLeft, false, 0},
        {"notched", UIDeviceOrientation::LandscapeRight, true, 0},
        {"phone", UIDeviceOrientation::LandscapeLeft, true, 20},
        {"tablet", UIDeviceOrientation::LandscapeRight, false, 20},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.device) + " " + std::to_string(static_cast<int>(test.turn)) +
                     (test.loadedTurned ? " loaded turned" : " turned after loading"));
        environment_.setDevice(DeviceProfile::named(test.device));
        application().setDeviceOrientation(test.loadedTurned ? test.turn : UIDeviceOrientation::Portrait);
        window_ = std::make_shared<UIWindow>(UIScreen::mainScreen().bounds());
        window_->setRootViewController(root_);
        window_->makeKeyAndVisible();
        showMain();
        application().setDeviceOrientation(test.turn);
        layout();
        // Converting to nullptr gives window coordinates, so minY is the header's distance from
        // the window's top edge.
        const CGRect header = main->HeaderBar()->convertRectToView(main->HeaderBar()->bounds(), nullptr);
        EXPECT_EQ(header.minY(), test.headerTop);
        EXPECT_EQ(header.width(), window_->bounds().width());
        // The status bar band is exactly as tall as the header's top, so there is neither a gap
        // nor an overlap between them.
        EXPECT_EQ(window_->statusBarView()->frame().height(), test.headerTop);
        const CGRect content = main->ContentView()->frame();
        EXPECT_EQ(content.maxY(), window_->bounds().height()) << "the pages reach the bottom";
    }
}

// After a list failed, the closed menu shows none of its retry button over
// the pages and a tap there reaches the pages, not the hidden list.
TEST_F(MainContainerTest, AClosedMenuShowsAndTakesNothingOfItsRetryButton) {
    showMain();
    ui::MainMenuVC& menu = *main->MainMenu();
    main->OpenMenu();
    pump();
    // Clearing the items and telling the menu its model changed puts the list in its failed state,
    // which shows the retry button.
    menu.ViewModel()->Items.reset();
    menu.OnViewModelChanged(*menu.ViewModel());
    ASSERT_FALSE(menu.RetryButton()->isHidden());
    main->CloseMenu();
    pump();
    ASSERT_TRUE(main->IsMenuClosed());

    const UIButton& retry = *menu.RetryButton();
    const CGRect button = retry.convertRectToView(retry.bounds(), nullptr);
    // The point must land on the part of the button right of the window's left edge. Taking half
    // of maxX keeps it inside 0 to maxX even when the button starts left of the window.
    ASSERT_GT(button.maxX(), 1) << "the button no longer lies where the closed menu would show it";
    const CGPoint spot{button.maxX() / 2, button.midY()};

    // Snapshots at scale 1, with the button shown and then hidden. Equal pixels at the spot mean
    // nothing of the button reaches the screen there.
    Snapshot withButton = Renderer::snapshotView(*window_, 1);
    menu.RetryButton()->setHidden(true);
    Snapshot withoutButton = Renderer::snapshotView(*window_, 1);
    menu.RetryButton()->setHidden(false);
    EXPECT_EQ(withButton.pixelAtPoint(spot), withoutButton.pixelAtPoint(spot)) << "the button shows";

    // The hit view may be null, and only a view inside the menu panel counts as the closed menu
    // taking the touch.
    UIView* touched = window_->hitTest(spot);
    EXPECT_FALSE(touched && touched->isDescendantOfView(main->MenuPanel().get())) << "the closed menu takes the touch";
    tapAt(*window_, spot);
    pump();
    // A tap reaching the retry button would reload and fill Items again, so Items still being null
    // shows the tap went elsewhere.
    EXPECT_FALSE(menu.ViewModel()->Items) << "the hidden list reloaded";
}

// The screen's views and stored constraints can be replaced: the layout
// builds with the views held when the view loads, and the margins change the
// constraints held when the device turns.
TEST_F(MainContainerTest, ReplacedViewsAndConstraintsAreTheOnesUsed) {
    auto header = std::make_shared<UIView>();
    auto caption = std::make_shared<UILabel>();
    // Setters called before the view loads, so the layout is built with these views in place of
    // the screen's own.
    showMain([&](ui::MainVC& screen) {
        screen.SetHeaderBar(header);
        screen.SetCaptionLabel(caption);
    });
    // The replaced header is placed in the content view, sized to 50 points, hosts the menu
    // toggle, and the caption is given its text.
    EXPECT_EQ(header->superview(), main->ContentView().get());
    EXPECT_EQ(header->frame().size.height, 50);
    EXPECT_EQ(main->MenuToggleButton()->superview(), header.get());
    EXPECT_EQ(caption->text(), ui::constants::MainCaptionText);

    environment_.setDevice(DeviceProfile::notchedPhone());
    // The spare constraint becomes the stored leading one. Turning to landscape on a notched phone
    // then sets 45 on it alone, with no layout call needed, and the constraint given up keeps 10.
    auto leading = main->PageAreaLeading();
    auto spare = main->PageArea()->leadingAnchor().constraintEqualToAnchor(main->ContentView()->leadingAnchor(), 10);
    main->SetPageAreaLeading(spare);
    application().setDeviceOrientation(UIDeviceOrientation::LandscapeLeft);
    EXPECT_EQ(spare->constant(), 45);
    EXPECT_EQ(leading->constant(), 10) << "the constraint given up is left alone";
}

// A user on the demo portal: opens the menu with its button, the first entry,
// a folder, goes back, and opens a page, which becomes a tab.
TEST_F(MainContainerTest, BrowseTheDemoPortalAndOpenAPage) {
    demo::DemoPortalOptions options;
    // Port 0 lets the portal pick a port, and start returns the one it took.
    options.port = 0;
    options.pagePassword = "page-secret";
    demo::DemoPortal portal(options);
    const int port = portal.start();
    // Server, login and password are set before the gateway logs in. The test stops at once unless
    // login yields a token.
    core::ConnectionInfo::SetServer("127.0.0.1:" + std::to_string(port));
    core::ConnectionInfo::SetLogin(options.user);
    core::ConnectionInfo::SetPassword(options.password);
    auto gateway = std::make_shared<core::GatewayVM>();
    vantrel::testing::awaitTask(gateway->LoginAsync());
    ASSERT_TRUE(gateway->Token);

    showMain();
    ASSERT_TRUE(tapAt(*window_, centre(*main->MenuToggleButton())));
    pump();
    ASSERT_FALSE(main->IsMenuClosed());
    ASSERT_TRUE(tapRow(*main->MainMenu()->TableView(), 0));
    // loaded(depth) waits until the stack has that depth and its top list has stopped its spinner
    // with at least one row.
    auto loaded = [&](std::size_t depth) {
        return waitFor([&] {
            auto list = topList();
            return main->MenuNavigation()->viewControllers().size() == depth && list && list->ViewModel()->Items &&
                   !list->ViewModel()->Items->empty() && !list->ActivityIndicator()->isAnimating();
        });
    };
    ASSERT_TRUE(loaded(2));
    auto top = topList();
    EXPECT_EQ(top->title(), core::MainMenuVM::FirstTitle);
    const auto& rows = *top->ViewModel()->Items;
    // Folders come first. The loop records the index of the first non-folder row and leaves -1 if
    // there is none.
    ASSERT_EQ(rows.front()->Kind(), 0) << "folders first";
    int pageRow = -1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i]->Kind() != 0 && pageRow < 0) {
            pageRow = static_cast<int>(i);
        }
    }
    ASSERT_GE(pageRow, 0);

    ASSERT_TRUE(tapRow(*top->TableView(), 0));
    ASSERT_TRUE(loaded(3));
    EXPECT_EQ(topList()->title(), rows.front()->Title());
    // The back button is tapped like a user would, and 400 ms lets the pop finish, back to depth
    // 2.
    UIView* back = main->MenuNavigation()->navigationBar()->backButtonView();
    ASSERT_TRUE(back);
    ASSERT_TRUE(tapAt(*window_, centre(*back)));
    pump(std::chrono::milliseconds(400));
    ASSERT_EQ(main->MenuNavigation()->viewControllers().size(), 2U);

    // The title is read before the tap so the new tab's title can be compared with the row chosen.
    const std::string pageTitle = *rows[static_cast<std::size_t>(pageRow)]->Title();
    ASSERT_TRUE(tapRow(*top->TableView(), pageRow));
    pump();
    ASSERT_EQ(openTabs(), 1U);
    EXPECT_EQ(main->Tabs()->ViewModel()->Items[0]->Title(), pageTitle);
    EXPECT_TRUE(main->IsMenuClosed());
    EXPECT_FALSE(main->FullScreenButton()->isHidden());
    EXPECT_TRUE(alerts().empty());
    // Stopped explicitly at the end of the test.
    portal.stop();
}

} // namespace

// A page chosen while the menu is open shows across the page area from the
// first frame of the menu's slide: it does not grow out of the slide itself.
TEST_F(MainContainerTest, APageChosenFromTheOpenMenuFillsThePageAreaWhileTheMenuSlidesShut) {
    // Set before showMain, so the menu's open and close both run as timed slides.
    environment_.setAnimationsCompleteImmediately(false);
    showMain();
    main->OpenMenu();
    // The panel is sliding while its shown frame differs from its model frame. Waiting until they
    // agree lets the opening slide end first.
    const auto sliding = [&] { return main->MenuPanel()->presentationFrame() != main->MenuPanel()->frame(); };
    ASSERT_TRUE(waitFor([&] { return !sliding(); }));

    // Choosing a page starts the closing slide, which must still be running right after the
    // choice.
    main->OnNavigationEntrySelected(entry("Revenue", 1, "rev", "dashboards/revenue"));
    const CGFloat areaWidth = main->PageArea()->frame().size.width;
    auto page = main->Tabs()->CurrentPage();
    ASSERT_TRUE(page);
    std::vector<CGFloat> shownWidths;
    ASSERT_TRUE(sliding());
    // Each sample is the smaller of the shown widths of the page view and its web view. runUntil
    // with a predicate that is never true just runs the loop for 20 ms between samples.
    while (sliding()) {
        shownWidths.push_back(std::min(page->view()->presentationFrame().size.width,
                                       page->WebView()->presentationFrame().size.width));
        foundation::RunLoop::runUntil([] { return false; }, std::chrono::milliseconds(20));
    }
    // Every sample must equal the page area's full width, from the first frame of the slide to the
    // last.
    for (CGFloat width : shownWidths) {
        EXPECT_EQ(width, areaWidth);
    }
}
