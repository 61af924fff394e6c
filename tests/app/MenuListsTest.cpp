#include "app/AppConstants.h"
#include "app/AppTheme.h"
#include "app/screens/MainMenuVC.h"
#include "app/screens/MenuNavigationController.h"
#include "app/screens/NavigationMenuVC.h"
#include "core/ChildRecord.h"
#include "core/EntryRecord.h"
#include "core/MainMenuVM.h"
#include "core/NavigationMenuVM.h"
#include "platform/net/NetEnvironment.h"
#include "tests/app/MenuFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace vantrel;
using namespace vantrel::uikit;
using foundation::NSIndexPath;
using vantrel::testing::AlertSeen;
using vantrel::testing::entryJson;

namespace {

class Listener : public ui::IMainMenuListener, public ui::INavigationMenuListener {
public:
    void OnMainMenuEntrySelected(const std::shared_ptr<core::ChildRecord>& entry) override { main.push_back(entry); }
    void OnNavigationEntrySelected(const std::shared_ptr<core::EntryRecord>& entry) override {
        navigation.push_back(entry);
    }
    std::vector<std::shared_ptr<core::ChildRecord>> main;
    std::vector<std::shared_ptr<core::EntryRecord>> navigation;
};

const AlertSeen kOffline{std::string(ui::constants::AlertTitle), std::string(ui::constants::OfflineMessage)};

class MenuListsTest : public vantrel::testing::MenuFixture {
protected:
    // The main menu at the root of a menu stack, shown 300 points wide.
    void showMenu(CGFloat width = 300) {
        menu = std::make_shared<ui::MainMenuVC>(std::make_shared<core::MainMenuVM>());
        menu->SetListener(&listener);
        stack = std::make_shared<ui::MenuNavigationController>(menu);
        show(stack, {0, 0, width, 500});
    }

    // Pushes a navigation list for a folder whose code the portal answers
    // with the entries, and waits for it to load.
    std::shared_ptr<ui::NavigationMenuVC> pushList(const std::string& title, const nlohmann::json& entries) {
        answerNavigation(entries.dump());
        auto list = std::make_shared<ui::NavigationMenuVC>(
            std::make_shared<core::NavigationMenuVM>(title, std::string("folder")));
        list->SetListener(&listener);
        list->setTitle(title);
        stack->pushViewController(list, true);
        pump();
        EXPECT_TRUE(waitFor([&] { return !list->ActivityIndicator()->isAnimating(); }));
        return list;
    }

    static CGFloat rowHeight(UITableView& table, int row) {
        return table.rectForRowAtIndexPath(NSIndexPath::forRow(row, 0)).size.height;
    }

    Listener listener;
    std::shared_ptr<ui::MainMenuVC> menu;
    std::shared_ptr<ui::MenuNavigationController> stack;
};

// The main menu: its three entries, the bar's look and title, the record a
// chosen row hands over, and no connectivity check.
TEST_F(MenuListsTest, MainMenuShowsItsEntriesAndHandsTheChosenOneToTheListener) {
    net::NetEnvironment::replace({false});
    showMenu();
    UITableView& table = *menu->TableView();
    ASSERT_EQ(table.numberOfRowsInSection(0), 3);
    auto cell = std::dynamic_pointer_cast<ui::MainMenuTVCell>(table.cellForRowAtIndexPath(NSIndexPath::forRow(1, 0)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->TitleLabel()->text(), core::MainMenuVM::SecondTitle);
    EXPECT_EQ(stack->navigationBar()->titleLabel().text(), ui::constants::MainMenuTitle);
    EXPECT_TRUE(menu->RetryButton()->isHidden());
    EXPECT_FALSE(table.isHidden());

    ASSERT_TRUE(tapRow(table, 2));
    ASSERT_EQ(listener.main.size(), 1U);
    EXPECT_EQ(listener.main[0]->Title, core::MainMenuVM::ThirdTitle);
    EXPECT_FALSE(listener.main[0]->Code) << "the fixed entries carry no code";
    pump();
    EXPECT_TRUE(alerts().empty());
}

// A row is as tall as its title wrapped at 220 points in 14-point text, plus 30.
TEST_F(MenuListsTest, RowHeightsFollowTheWrappedTitle) {
    showMenu();
    const std::string longTitle =
        "Quarterly revenue by region and product line with forecasts for the coming year and targets";
    auto list = pushList("Folder", nlohmann::json::array({entryJson("Short", 1), entryJson(longTitle, 1)}));
    UITableView& table = *list->TableView();
    ASSERT_EQ(table.numberOfRowsInSection(0), 2);
    const UIFont font = UIFont::systemFontOfSize(14);
    const CGFloat line = sizeWithFont("Short", font, {220, std::numeric_limits<float>::max()}).height;
    const int rowOfLong = 0;  // sorted by title: "Quarterly..." before "Short"
    EXPECT_DOUBLE_EQ(rowHeight(table, 1), line + 30);
    const CGFloat longRow = rowHeight(table, rowOfLong);
    EXPECT_GE(longRow, 3 * line + 30 - 1);
    EXPECT_LE(longRow, 4 * line + 30 + 1);
}

// An entry without a title (empty or absent) still gets a line: its row is
// as tall as a one-line title's, room enough for the icon, so rows never overlap.
TEST_F(MenuListsTest, EntriesWithoutATitleGetALineHighRow) {
    showMenu();
    auto list = pushList("Folder", nlohmann::json::array({entryJson("", 1), entryJson(std::nullopt, 1),
                                                          entryJson("Short", 1)}));
    UITableView& table = *list->TableView();
    ASSERT_EQ(table.numberOfRowsInSection(0), 3);
    const CGFloat line = sizeWithFont("Short", UIFont::systemFontOfSize(14), {220, std::numeric_limits<float>::max()}).height;
    ASSERT_GT(line, 0);
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_DOUBLE_EQ(rowHeight(table, row), line + 30);
        auto cell = std::dynamic_pointer_cast<ui::NavigationItemTVCell>(
            table.cellForRowAtIndexPath(NSIndexPath::forRow(row, 0)));
        ASSERT_TRUE(cell);
        const CGRect icon = cell->IconView()->convertRectToView(cell->IconView()->bounds(), cell.get());
        EXPECT_GE(icon.minY(), 0) << "the icon reaches into the row above";
        EXPECT_LE(icon.maxY(), cell->bounds().height()) << "the icon reaches into the row below";
    }
}

// A list squeezed below 100 points shows no title; from 100 points on it does.
TEST_F(MenuListsTest, NarrowListHidesItsTitle) {
    for (CGFloat width : {99.9, 100.0}) {
        SCOPED_TRACE(width);
        showMenu(width);
        EXPECT_EQ(menu->navigationItem()->title(), width < 100 ? "" : std::string(ui::constants::MainMenuTitle));
        stack->removeFromParentViewController();
        stack->view()->removeFromSuperview();
    }
}

// After a load the table or the retry button shows: the main menu is empty only
// without rows at all, a navigation list also with none.
TEST_F(MenuListsTest, RetryButtonReplacesAnEmptyList) {
    showMenu();
    struct Case {
        const char* name;
        std::string answer;
        bool retry;
    };
    const Case cases[] = {
        {"entries", nlohmann::json::array({entryJson("A", 1)}).dump(), false},
        {"empty list", "[]", true},
        {"not a list", R"({"error": "nope"})", true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        answerNavigation(test.answer);
        auto list = std::make_shared<ui::NavigationMenuVC>(
            std::make_shared<core::NavigationMenuVM>(std::string("Folder"), std::string("f")));
        stack->pushViewController(list, false);
        pump();
        ASSERT_TRUE(waitFor([&] { return !list->ActivityIndicator()->isAnimating(); }));
        EXPECT_EQ(list->RetryButton()->isHidden(), !test.retry);
        EXPECT_EQ(list->TableView()->isHidden(), test.retry);
        EXPECT_FALSE(list->navigationItem()->rightBarButtonItem());
        stack->popViewControllerAnimated(false);
        pump();
        // A failed request's alert stays up; let it go before the next case.
        if (root_->presentedViewController()) {
            root_->dismissViewControllerAnimated(false, {});
            pump();
        }
    }

    // The main menu with no rows at all shows the retry button; rows bring the table back.
    menu->ViewModel()->Items.reset();
    menu->OnViewModelChanged(*menu->ViewModel());
    EXPECT_FALSE(menu->RetryButton()->isHidden());
    EXPECT_TRUE(menu->TableView()->isHidden());
    ASSERT_TRUE(tapAt(*window_, centre(*menu->RetryButton())));
    EXPECT_TRUE(menu->RetryButton()->isHidden());
    EXPECT_EQ(menu->TableView()->numberOfRowsInSection(0), 3);
}

// While the view model works the bar shows a turning indicator on the right;
// when it is done the right item goes altogether.
TEST_F(MenuListsTest, BusyIndicatorShowsInTheBarWhileLoading) {
    showMenu();
    auto list = std::make_shared<ui::NavigationMenuVC>(
        std::make_shared<core::NavigationMenuVM>(std::string("Folder"), std::string("f")));
    // The answer comes from the loop, which has not run yet.
    stack->pushViewController(list, false);
    layout();
    ASSERT_TRUE(list->navigationItem()->rightBarButtonItem());
    EXPECT_EQ(list->navigationItem()->rightBarButtonItem()->customView(), list->ActivityIndicator());
    EXPECT_TRUE(list->ActivityIndicator()->isAnimating());
    EXPECT_EQ(stack->navigationBar()->rightButtonView(), list->ActivityIndicator().get());
    ASSERT_TRUE(waitFor([&] { return !list->ActivityIndicator()->isAnimating(); }));
    EXPECT_FALSE(list->navigationItem()->rightBarButtonItem());
}

// Offline, a chosen navigation row warns and still reaches the listener, which
// makes its own check.
TEST_F(MenuListsTest, OfflineChoiceWarnsAndStillReachesTheListener) {
    showMenu();
    auto list = pushList("Folder", nlohmann::json::array({entryJson("Page", 1, 0, "c1", "p1")}));
    net::NetEnvironment::replace({false});
    ASSERT_TRUE(tapRow(*list->TableView(), 0));
    pump();
    ASSERT_EQ(listener.navigation.size(), 1U);
    EXPECT_EQ(listener.navigation[0]->Path, "p1");
    EXPECT_EQ(alerts(), std::vector<AlertSeen>{kOffline});
}

// The back button of a list pops the list above it and reloads its own rows.
TEST_F(MenuListsTest, BackButtonPopsTheLevelAbove) {
    showMenu();
    auto first = pushList("Folder", nlohmann::json::array({entryJson("Inner", 0, 2, "inner")}));
    auto second = pushList("Inner", nlohmann::json::array({entryJson("Page", 1)}));
    ASSERT_EQ(stack->viewControllers().size(), 3U);
    UIView* back = stack->navigationBar()->backButtonView();
    ASSERT_TRUE(back);
    EXPECT_EQ(back, first->navigationItem()->backBarButtonItem()->customView().get());
    EXPECT_GT(back->frame().size.width, 0);
    ASSERT_TRUE(tapAt(*window_, centre(*back)));
    pump(std::chrono::milliseconds(100));
    ASSERT_EQ(stack->viewControllers().size(), 2U);
    EXPECT_EQ(stack->topViewController(), first);
    EXPECT_EQ(first->TableView()->numberOfRowsInSection(0), 1);
    EXPECT_EQ(stack->navigationBar()->titleLabel().text(), "Folder");
}

// Rows and headers come from each list's own registered classes.
TEST_F(MenuListsTest, EachListUsesItsOwnCellClass) {
    showMenu();
    auto list = pushList("Folder", nlohmann::json::array({entryJson("Page", 1)}));
    auto menuCell = menu->TableView()->dequeueReusableCellWithIdentifier(std::string(ui::MainMenuTVCell::Key),
                                                                         NSIndexPath::forRow(0, 0));
    EXPECT_TRUE(std::dynamic_pointer_cast<ui::MainMenuTVCell>(menuCell));
    EXPECT_TRUE(std::dynamic_pointer_cast<ui::NavigationItemTVCell>(
        list->TableView()->cellForRowAtIndexPath(NSIndexPath::forRow(0, 0))));
    EXPECT_THROW(list->TableView()->dequeueReusableCellWithIdentifier(std::string(ui::MainMenuTVCell::Key),
                                                                      NSIndexPath::forRow(0, 0)),
                 foundation::Error);
}

} // namespace
