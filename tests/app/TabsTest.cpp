/*
 * Drives the tab strip screen over a list of dashboard view models, inside a page fixture that
 * supplies the window, page builders, navigation-line counting and a settle helper that waits on a
 * condition. Each test opens or appends pages, then checks the titles, the selected index, which
 * dashboard screen is current and whether old screens were disposed. Opening, tapping or selecting
 * builds a new dashboard screen, and a rising navigation-finished count shows that it loaded.
 * Several tests turn off instant animations so closes and scrolls overlap, and one serves pages
 * from a local portal to count requests.
 */
#include "app/AppClasses.h"
#include "app/AppConstants.h"
#include "app/screens/DashboardVC.h"
#include "app/screens/ModalFullscreenVC.h"
#include "app/screens/TabCVCell.h"
#include "app/screens/TabsVC.h"
#include "platform/display/Display.h"
#include "platform/uikit/UIKit.h"
#include "platform/uikit/testing/EventSynthesis.h"
#include "tests/app/PageFixture.h"
#include "tests/core/TestPortal.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace vantrel;
using namespace vantrel::uikit;
using foundation::NSIndexPath;
using ui::DashboardVC;
using ui::TabsVC;
using ui::TabCVCell;

namespace {

namespace constants = vantrel::ui::constants;

// Adapts the tabs listener interface to a lambda so a test can record when the last page is
// closing.
class Listener : public ui::ITabsListener {
public:
    explicit Listener(std::function<void()> heard) : heard_(std::move(heard)) {}
    void OnLastPageClosing() override { heard_(); }

private:
    std::function<void()> heard_;
};

class TabsTest : public vantrel::testing::PageFixture {
protected:
    // The app classes are registered before the tabs screen is created, and the window is laid out
    // so the strip and the page host have frames before any test body runs.
    void SetUp() override {
        PageFixture::SetUp();
        ui::AppClasses::RegisterAll();
        list = std::make_shared<core::ListVM<core::DashboardVM>>();
        tabs = std::make_shared<TabsVC>(list);
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
    }

    void TearDown() override {
        // Disposing first releases the tabs screen and its dashboards before the fixture's own
        // teardown runs.
        tabs->dispose();
        PageFixture::TearDown();
    }

    // Opens the page and waits until its dashboard has finished loading.
    std::shared_ptr<DashboardVC> open(const std::string& title, const std::string& path) {
        // The count is taken before opening, so only a navigation that finishes after this call
        // satisfies the wait. The wait also covers the selection scroll, so the returned screen is
        // the one that stays.
        const int finished = count(constants::NavigationFinishedLine);
        tabs->OpenPage(page(title, path));
        EXPECT_TRUE(settle([&] {
            return count(constants::NavigationFinishedLine) > finished && !tabs->PendingSelection() &&
                   !tabs->TabsView()->isScrollAnimating();
        })) << path;
        return tabs->CurrentPage();
    }

    std::vector<std::string> titles() const {
        std::vector<std::string> out;
        for (const auto& item : list->Items) {
            out.push_back(*item->Title());
        }
        return out;
    }

    // Takes the strip's first selected index path, or nothing when no tab is selected.
    std::optional<int> selected() const {
        auto paths = tabs->TabsView()->indexPathsForSelectedItems();
        return paths.empty() ? std::nullopt : std::optional<int>(paths.front().row());
    }

    // Returns null for a tab whose cell is not loaded, such as one scrolled off the strip.
    std::shared_ptr<TabCVCell> cell(int index) const {
        return std::dynamic_pointer_cast<TabCVCell>(tabs->TabsView()->cellForItemAtIndexPath(NSIndexPath::forItem(index, 0)));
    }

    // Lets the close animations end and their completions run.
    void settleCloses() {
        // The predicate never holds, so this always runs the loop for the full 100 milliseconds.
        foundation::RunLoop::runUntil([] { return false; }, std::chrono::milliseconds(100));
    }

    std::shared_ptr<core::ListVM<core::DashboardVM>> list;
    std::shared_ptr<TabsVC> tabs;
};

TEST_F(TabsTest, OpeningAndSwitchingBuildsANewDashboardThatLoadsAgain) {
    std::shared_ptr<DashboardVC> overview = open("Overview", "dashboards/overview");
    ASSERT_TRUE(overview);
    std::shared_ptr<DashboardVC> alerts = open("alerts", "dashboards/alerts");
    ASSERT_TRUE(alerts);
    EXPECT_EQ(titles(), (std::vector<std::string>{"Overview", "alerts"}));
    EXPECT_EQ(selected(), 1);
    EXPECT_EQ(alerts->title(), "alerts");
    EXPECT_EQ(alerts->ViewModel(), list->Items[1]);
    // The shown dashboard is the area's only child, its view in the page host.
    EXPECT_TRUE(overview->IsDisposed());
    ASSERT_EQ(tabs->childViewControllers().size(), 1u);
    EXPECT_EQ(tabs->childViewControllers()[0], alerts);
    EXPECT_EQ(alerts->view()->superview(), tabs->PageHost().get());
    EXPECT_EQ(alerts->view()->frame(), tabs->PageHost()->bounds());

    // The same key again selects the open tab and keeps its page object.
    auto again = page("Overview (again)", "dashboards/overview");
    const int finished = count(constants::NavigationFinishedLine);
    // The path matches the first tab, so no tab is added and the new title is not used; a new
    // dashboard screen is still built over the same view model.
    tabs->OpenPage(again);
    ASSERT_TRUE(settle([&] { return count(constants::NavigationFinishedLine) > finished; }));
    EXPECT_EQ(titles(), (std::vector<std::string>{"Overview", "alerts"}));
    EXPECT_EQ(selected(), 0);
    std::shared_ptr<DashboardVC> overviewAgain = tabs->CurrentPage();
    EXPECT_NE(overviewAgain, overview);
    EXPECT_EQ(overviewAgain->ViewModel(), list->Items[0]);
    EXPECT_TRUE(alerts->IsDisposed());

    // A tap on a tab, even the selected one, shows its page in a new dashboard.
    for (int index : {1, 1}) {
        std::shared_ptr<DashboardVC> before = tabs->CurrentPage();
        const int loads = count(constants::NavigationFinishedLine);
        std::shared_ptr<TabCVCell> tab = cell(index);
        ASSERT_TRUE(tab);
        CGRect frame = tab->convertRectToView(tab->bounds(), nullptr);
        // Tapping 10 points left of centre keeps clear of the 32-point close button at the right
        // end: a 60-point tab puts the tap at x 20, while its button starts at 28.
        ASSERT_TRUE(tapAt(*window, {frame.midX() - 10, frame.midY()}));
        ASSERT_TRUE(settle([&] { return count(constants::NavigationFinishedLine) > loads; }));
        EXPECT_EQ(selected(), index);
        EXPECT_NE(tabs->CurrentPage(), before);
        EXPECT_TRUE(before->IsDisposed());
    }
    // Each visible tab shows the look of its state once the page is shown.
    EXPECT_EQ(cell(1)->backgroundColor(), ui::AppTheme::AccentColor());
    EXPECT_EQ(cell(0)->backgroundColor(), ui::AppTheme::BoxColor());
}

TEST_F(TabsTest, TabsAreTheirTitleWidthPlusSixtyByThirtyTwo) {
    // The empty title gives the narrowest tab, 60 points wide, with the path p/.
    for (const std::string title : {"Overview", "", "A longer dashboard title"}) {
        SCOPED_TRACE(title);
        list->Items.push_back(page(title, "p/" + title));
    }
    tabs->TabsView()->reloadData();
    window->layoutIfNeeded();
    TextAttributes attributes;
    attributes.font = UIFont::systemFontOfSize(13);
    for (int i = 0; i < 3; ++i) {
        const std::string title = *list->Items[static_cast<std::size_t>(i)]->Title();
        const CGSize size = tabs->SizeForTab(i);
        // The expected width is the title measured in the 13-point system font, plus 60.
        EXPECT_NEAR(size.width, sizeWithAttributes(title, attributes).width + 60, 1e-3) << title;
        EXPECT_DOUBLE_EQ(size.height, 32);
        std::shared_ptr<TabCVCell> tab = cell(i);
        ASSERT_TRUE(tab) << title;
        EXPECT_NEAR(tab->frame().size.width, size.width, 1e-3);
        // The close button stays square, as tall as the tab, at its right end.
        const CGRect button = tab->CloseButton()->convertRectToView(tab->CloseButton()->bounds(), tab.get());
        EXPECT_DOUBLE_EQ(button.size.width, 32);
        EXPECT_DOUBLE_EQ(button.size.height, 32);
        EXPECT_NEAR(button.maxX(), size.width, 1e-3);
    }
    EXPECT_DOUBLE_EQ(tabs->SizeForTab(1).width, 60);
    // The strip is 50 points high and as wide as the area; the host takes the rest.
    EXPECT_DOUBLE_EQ(tabs->TabsView()->frame().size.height, 50);
    EXPECT_DOUBLE_EQ(tabs->TabsView()->frame().size.width, tabs->view()->bounds().size.width);
    // The page host starts exactly at the strip's bottom edge.
    EXPECT_DOUBLE_EQ(tabs->PageHost()->frame().minY(), tabs->TabsView()->frame().maxY());
}

TEST_F(TabsTest, ClosingSelectsTheLeftNeighbourAfterTheAnimationAndTellsOfTheLastPage) {
    std::vector<std::size_t> pagesWhenTold;
    // Records how many pages are listed each time the listener fires, to show that it fires before
    // the last item is removed.
    Listener listener([&] { pagesWhenTold.push_back(list->Items.size()); });
    tabs->SetListener(&listener);
    for (const char* path : {"dashboards/overview", "dashboards/alerts", "dashboards/sales"}) {
        open(path, path);
    }
    std::shared_ptr<DashboardVC> shown = tabs->CurrentPage();

    // A tab that is not selected goes alone.
    ASSERT_TRUE(cell(0));
    // Closing the unselected tab 0 shifts the selected tab from index 2 to 1 and keeps the same
    // screen.
    cell(0)->Close();
    settleCloses();
    EXPECT_EQ(titles(), (std::vector<std::string>{"dashboards/alerts", "dashboards/sales"}));
    EXPECT_EQ(selected(), 1);
    EXPECT_EQ(tabs->CurrentPage(), shown);
    EXPECT_FALSE(shown->IsDisposed());

    // The selected one takes its screen along; its left neighbour follows it.
    cell(1)->Close();
    EXPECT_TRUE(shown->IsDisposed());
    EXPECT_FALSE(tabs->CurrentPage());
    EXPECT_EQ(tabs->TabsView()->numberOfItemsInSection(0), 1);
    ASSERT_TRUE(settle([&] { return tabs->CurrentPage() != nullptr; }));
    EXPECT_EQ(selected(), 0);
    EXPECT_EQ(tabs->CurrentPage()->ViewModel(), list->Items[0]);
    EXPECT_TRUE(pagesWhenTold.empty());

    // The last one: the listener hears of it while the page is still listed.
    std::shared_ptr<DashboardVC> last = tabs->CurrentPage();
    cell(0)->Close();
    settleCloses();
    // The single recorded 1 shows that the listener fired while the last page was still in the
    // list.
    EXPECT_EQ(pagesWhenTold, (std::vector<std::size_t>{1}));
    EXPECT_TRUE(list->Items.empty());
    EXPECT_TRUE(last->IsDisposed());
    EXPECT_FALSE(tabs->CurrentPage());
    EXPECT_TRUE(tabs->PageHost()->subviews().empty());
    EXPECT_EQ(tabs->TabsView()->numberOfItemsInSection(0), 0);
}

TEST_F(TabsTest, ClosingFasterThanTheAnimationLosesNoTabAndNeverSelectsPastTheEnd) {
    // With animations left running, the second close arrives while the first is still animating.
    environment.setAnimationsCompleteImmediately(false);
    for (const char* path : {"dashboards/overview", "dashboards/alerts", "dashboards/sales", "dashboards/ops/warehouse"}) {
        open(path, path);
    }
    // The selected last tab, then its neighbour, before either animation ends.
    cell(3)->Close();
    cell(2)->Close();
    ASSERT_TRUE(settle([&] { return tabs->CurrentPage() != nullptr && !tabs->TabsView()->isScrollAnimating(); }));
    settleCloses();
    // Of four tabs, closing 3 and then 2 must leave two, with the selection on index 1 rather than
    // on the removed index 2 or 3.
    EXPECT_EQ(titles(), (std::vector<std::string>{"dashboards/overview", "dashboards/alerts"}));
    EXPECT_EQ(tabs->TabsView()->numberOfItemsInSection(0), 2);
    EXPECT_EQ(selected(), 1);
    EXPECT_EQ(tabs->CurrentPage()->ViewModel(), list->Items[1]);
}

TEST_F(TabsTest, ATabOffScreenIsSelectedWhenItsScrollEnds) {
    environment.setAnimationsCompleteImmediately(false);
    std::vector<std::string> paths;
    for (int i = 0; i < 12; ++i) {
        list->Items.push_back(page("Dashboard number " + std::to_string(i), "p" + std::to_string(i)));
    }
    tabs->TabsView()->reloadData();
    tabs->TabsView()->layoutSubviews();
    // With twelve long titles, tab 11 lies beyond the strip and has no loaded cell, so selecting
    // it has to wait for a scroll.
    ASSERT_FALSE(cell(11));
    tabs->SelectTab(11);
    EXPECT_TRUE(tabs->PendingSelection());
    EXPECT_EQ(tabs->PendingIndex(), 11);
    // The page is shown at once, before the selection completes; the check after the scroll proves
    // the same screen is kept.
    std::shared_ptr<DashboardVC> first = tabs->CurrentPage();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->ViewModel(), list->Items[11]);
    ASSERT_TRUE(settle([&] { return !tabs->PendingSelection(); }));
    EXPECT_EQ(selected(), 11);
    // The page was shown when the tab was chosen: the screen stays, and the
    // page is not loaded a second time.
    EXPECT_EQ(tabs->CurrentPage(), first);
    const CGRect strip = tabs->TabsView()->bounds();
    const CGRect tab = cell(11)->frame();
    // The last tab cannot reach the centre: the strip ends with it.
    EXPECT_NEAR(tab.maxX(), strip.maxX(), 1.0);

    // Closing a tab whose selection still waits selects its left neighbour.
    tabs->SelectTab(0);
    // Selecting tab 0 may complete at once or wait on a scroll. Either way, closing it must then
    // select what was tab 1, now at index 0, and leave eleven items.
    ASSERT_TRUE(tabs->PendingSelection() || selected() == 0);
    tabs->CloseTab(0);
    ASSERT_TRUE(settle([&] { return !tabs->PendingSelection() && !tabs->TabsView()->isScrollAnimating() && selected(); }));
    EXPECT_EQ(selected(), 0);
    EXPECT_EQ(tabs->CurrentPage()->ViewModel(), list->Items[0]);
    EXPECT_EQ(list->Items.size(), 11u);
}

// Once the strip overflows, a new tab lies beyond its end and its selection
// waits for the scroll: each page opened is still requested exactly once.
TEST_F(TabsTest, EachPageOpenedIsRequestedOnceAlsoWhenItsTabLiesBeyondTheStrip) {
    environment.setAnimationsCompleteImmediately(false);
    vantrel::testing::TestPortal server;
    // Every /page/ path followed by digits gets the same small HTML document, and the portal
    // records each request it receives.
    server.on(R"(/page/\d+)", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("<!doctype html><title>page</title><p>page</p>", "text/html");
    });
    // On the screen, as the app is: a page shown starts its request at once.
    display::Display::open();
    display::Display::show(window);
    constexpr int kPages = 8;
    int waited = 0;
    for (int i = 0; i < kPages; ++i) {
        const std::string path = "page/" + std::to_string(i);
        const int finished = count(constants::NavigationFinishedLine);
        tabs->OpenPage(std::make_shared<core::DashboardVM>(
            foundation::NSURL::URLWithString("http://" + server.host() + "/" + path), "Dashboard number " + std::to_string(i),
            path));
        // Counts the openings whose tab lay beyond the strip, so the assertion after the loop
        // proves the waiting path was exercised.
        waited += tabs->PendingSelection() ? 1 : 0;
        const std::shared_ptr<DashboardVC> shownFirst = tabs->CurrentPage();
        ASSERT_TRUE(settle([&] {
            return count(constants::NavigationFinishedLine) > finished && !tabs->PendingSelection() &&
                   !tabs->TabsView()->isScrollAnimating();
        })) << path;
        EXPECT_EQ(selected(), i);
        // No second screen, which would load the page again.
        EXPECT_EQ(tabs->CurrentPage(), shownFirst) << path;
        EXPECT_EQ(tabs->CurrentPage()->ViewModel(), list->Items[static_cast<std::size_t>(i)]);
    }
    ASSERT_GT(waited, 0) << "no tab lay beyond the strip";
    // A second request came a few tenths of a second after the first.
    foundation::RunLoop::runUntil([] { return false; }, std::chrono::milliseconds(800));
    std::map<std::string, int> requests;
    for (const auto& received : server.received()) {
        ++requests[received.path];
    }
    for (int i = 0; i < kPages; ++i) {
        EXPECT_EQ(requests["/page/" + std::to_string(i)], 1) << "page " << i;
    }
    // The started and finished navigation lines must also match the page count, eight each.
    EXPECT_EQ(count(constants::NavigationStartedLine), kPages);
    EXPECT_EQ(count(constants::NavigationFinishedLine), kPages);
    display::Display::closeWindows();
}

TEST_F(TabsTest, RotationBringsTheSelectedTabBackToTheCentre) {
    for (int i = 0; i < 8; ++i) {
        list->Items.push_back(page("Dashboard number " + std::to_string(i), "p" + std::to_string(i)));
    }
    tabs->TabsView()->reloadData();
    tabs->TabsView()->layoutSubviews();
    tabs->SelectTab(2);
    ASSERT_TRUE(settle([&] { return !tabs->PendingSelection() && !tabs->TabsView()->isScrollAnimating(); }));
    // Horizontal distance between the centre of tab 2 and the centre of the visible strip; near
    // zero means the tab is centred.
    auto centreOffset = [&] { return cell(2)->frame().midX() - tabs->TabsView()->bounds().midX(); };
    EXPECT_NEAR(centreOffset(), 0, 1.0);
    // After rotating to landscape, the offset must again be within a point, with tab 2 still
    // selected.
    window->rotateDevice(UIDeviceOrientation::LandscapeLeft);
    ASSERT_TRUE(settle([&] { return !tabs->TabsView()->isScrollAnimating(); }));
    window->layoutIfNeeded();
    ASSERT_TRUE(cell(2));
    EXPECT_NEAR(centreOffset(), 0, 1.0);
    EXPECT_EQ(selected(), 2);
}

TEST_F(TabsTest, FullScreenShowsThePageOverEverythingAndGivesItBackToItsTab) {
    ASSERT_TRUE(open("Overview", "dashboards/overview"));
    std::shared_ptr<DashboardVC> shown = open("alerts", "dashboards/alerts");
    // Full screen moves the current dashboard into a blurred modal presenter and empties the page
    // host.
    tabs->ShowFullScreen();
    auto presenter = std::dynamic_pointer_cast<ui::ModalFullscreenVC>(tabs->presentedViewController());
    ASSERT_TRUE(presenter);
    EXPECT_EQ(presenter->modalPresentationStyle(), UIModalPresentationStyle::BlurOverFullScreen);
    EXPECT_EQ(shown->parentViewController(), presenter.get());
    EXPECT_TRUE(tabs->PageHost()->subviews().empty());
    window->layoutIfNeeded();
    const CGRect page = shown->view()->convertRectToView(shown->view()->bounds(), nullptr);
    EXPECT_DOUBLE_EQ(page.maxY(), window->bounds().maxY());
    EXPECT_DOUBLE_EQ(page.size.width, window->bounds().size.width);
    // A round 50-point holder in the top-right corner with a 35-point button.
    const CGRect holder = presenter->CloseHolder()->convertRectToView(presenter->CloseHolder()->bounds(), nullptr);
    EXPECT_DOUBLE_EQ(holder.size.width, 50);
    EXPECT_DOUBLE_EQ(holder.maxX(), window->bounds().maxX());
    EXPECT_DOUBLE_EQ(holder.minY(), page.minY());
    EXPECT_DOUBLE_EQ(presenter->CloseButton()->frame().size.width, 35);

    const int loads = count(constants::NavigationFinishedLine);
    const CGRect button = presenter->CloseButton()->convertRectToView(presenter->CloseButton()->bounds(), nullptr);
    ASSERT_TRUE(tapAt(*window, {button.midX(), button.midY()}));
    // Closing the modal builds a new dashboard for the same tab, so a fresh navigation must
    // finish; the old screen is disposed and detached.
    ASSERT_TRUE(settle([&] { return count(constants::NavigationFinishedLine) > loads; }));
    EXPECT_FALSE(tabs->presentedViewController());
    EXPECT_TRUE(shown->IsDisposed());
    EXPECT_FALSE(shown->parentViewController());
    EXPECT_NE(tabs->CurrentPage(), shown);
    EXPECT_EQ(tabs->CurrentPage()->ViewModel(), list->Items[1]);
    EXPECT_EQ(tabs->CurrentPage()->view()->superview(), tabs->PageHost().get());
    EXPECT_EQ(selected(), 1);
    EXPECT_EQ(list->Items.size(), 2u);
}

TEST_F(TabsTest, FullScreenWithoutAPagePresentsNothing) {
    // With no current page there is nothing to show, so no controller is presented.
    tabs->ShowFullScreen();
    EXPECT_FALSE(tabs->presentedViewController());
}

} // namespace
