/*
 * Checks how the side menu's lists build and lay out their rows. Navigation lists get JSON entries
 * through the fixture's navigation answer, are shown in a menu stack of a chosen size, and are
 * inspected cell by cell once loading ends. Cases cover icons and chevrons by kind and count, cell
 * reuse, the width below which rows lose their accessory, long titles, main-menu rows, header
 * colours set through native selectors, and a ten-thousand-entry list of odd titles and kinds.
 */
#include "app/AppConstants.h"
#include "app/screens/MainMenuSectionHeaderView.h"
#include "app/screens/MainMenuVC.h"
#include "app/screens/MenuNavigationController.h"
#include "app/screens/NavigationMenuSectionHeaderView.h"
#include "app/screens/NavigationMenuVC.h"
#include "core/EntryItemVM.h"
#include "core/EntryRecord.h"
#include "core/MainMenuVM.h"
#include "core/NavigationMenuVM.h"
#include "platform/runtime/NativeRef.h"
#include "tests/app/MenuFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vantrel;
using namespace vantrel::uikit;
using foundation::NSIndexPath;
using vantrel::testing::entryJson;

namespace {

// stack is kept so a test can detach one list before showing the next.
class MenuCellsTest : public vantrel::testing::MenuFixture {
protected:
    // A navigation list of the entries in a menu stack of the width.
    std::shared_ptr<ui::NavigationMenuVC> showList(const nlohmann::json& entries, CGFloat width = 300,
                                                   CGFloat height = 600) {
        // The answer is set before the list exists, so the load that showing it starts receives
        // these entries. The call then waits until the list has items and its spinner has stopped.
        answerNavigation(entries.dump());
        auto list = ui::AppClasses::Make<ui::NavigationMenuVC>(
            std::make_shared<core::NavigationMenuVM>(std::string("Folder"), std::string("f")));
        stack = ui::AppClasses::Make<ui::MenuNavigationController>(list);
        show(stack, {0, 0, width, height});
        EXPECT_TRUE(waitFor([&] { return list->ViewModel()->Items && !list->ActivityIndicator()->isAnimating(); }));
        return list;
    }

    // Null when the row's cell is not a NavigationItemTVCell.
    static std::shared_ptr<ui::NavigationItemTVCell> cellAt(ui::NavigationMenuVC& list, int row) {
        return std::dynamic_pointer_cast<ui::NavigationItemTVCell>(
            list.TableView()->cellForRowAtIndexPath(NSIndexPath::forRow(row, 0)));
    }

    static std::string iconName(const ui::NavigationItemTVCell& cell) {
        const auto& image = cell.IconView()->image();
        return image ? image->name() : "<none>";
    }

    // Only an image view holding an image counts as a chevron; an empty accessory view does not.
    static bool hasChevron(const UITableViewCell& cell) {
        auto accessory = std::dynamic_pointer_cast<UIImageView>(cell.accessoryView());
        return accessory && accessory->image();
    }

    std::shared_ptr<ui::MenuNavigationController> stack;
};

// Each row's icon follows its kind and its chevron its count, pages never
// having one; an unknown kind has no icon on a fresh cell.
TEST_F(MenuCellsTest, IconAndChevronFollowKindAndCount) {
    struct Case {
        std::string title;
        int kind;
        int count;
        std::string icon;
        bool chevron;
    };
    // Kind 0 shows the folder icon and kind 1 the page icon. A chevron needs a count above zero,
    // except that pages never have one. Kind 2, unknown, shows no icon but still a chevron for its
    // count of 1.
    const std::vector<Case> cases{
        {"A folder with pages", 0, 3, std::string(ui::constants::FolderImage), true},
        {"An empty folder", 0, 0, std::string(ui::constants::FolderImage), false},
        {"A page", 1, 5, std::string(ui::constants::PageImage), false},
        {"Something else", 2, 1, "<none>", true},
    };
    // Rows are built in case order, so row n is checked against case n.
    nlohmann::json entries = nlohmann::json::array();
    for (const Case& test : cases) {
        entries.push_back(entryJson(test.title, test.kind, test.count));
    }
    auto list = showList(entries);
    for (std::size_t row = 0; row < cases.size(); ++row) {
        const Case& test = cases[row];
        SCOPED_TRACE(test.title);
        auto cell = cellAt(*list, static_cast<int>(row));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->TitleLabel()->text(), test.title);
        EXPECT_EQ(iconName(*cell), test.icon);
        EXPECT_EQ(hasChevron(*cell), test.chevron);
    }
}

// A reused cell shows the new row: one accessory, made anew; an unknown kind
// keeps the icon the cell showed before.
TEST_F(MenuCellsTest, ReusedCellKeepsOneAccessoryAndAnUnknownKindKeepsTheIcon) {
    auto list = showList(nlohmann::json::array({entryJson("Folder", 0, 2)}));
    auto cell = cellAt(*list, 0);
    ASSERT_TRUE(cell);
    std::shared_ptr<UIView> first = cell->accessoryView();
    ASSERT_TRUE(first);
    auto odd = std::make_shared<core::EntryItemVM>(std::make_shared<core::EntryRecord>(
        std::string("Odd"), std::string("o"), 7, 0, std::string("x"), nullptr, nullptr));
    // Binding twice must replace the accessory, not stack a second one. The folder's first
    // accessory is detached, and one new accessory with no chevron is attached. Kind 7 is unknown,
    // so the folder icon from the first binding stays.
    cell->Bind(odd);
    cell->Bind(odd);
    EXPECT_EQ(first->superview(), nullptr);
    ASSERT_TRUE(cell->accessoryView());
    EXPECT_EQ(cell->accessoryView()->superview(), cell.get());
    EXPECT_FALSE(hasChevron(*cell));
    EXPECT_EQ(iconName(*cell), ui::constants::FolderImage);
    EXPECT_EQ(cell->TitleLabel()->text(), "Odd");
}

// Below 100 points a row has no accessory at all; from 100 points on the
// chevron rule applies.
TEST_F(MenuCellsTest, NarrowRowHasNoAccessory) {
    // 99.5 is just under the threshold and 100 exactly on it. Each pass detaches its stack so the
    // next list is shown alone.
    for (CGFloat width : {99.5, 100.0}) {
        SCOPED_TRACE(width);
        auto list = showList(nlohmann::json::array({entryJson("Folder", 0, 2)}), width);
        auto cell = cellAt(*list, 0);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->frame().size.width, width);
        EXPECT_EQ(cell->accessoryView() != nullptr, width >= 100);
        stack->removeFromParentViewController();
        stack->view()->removeFromSuperview();
    }
}

// A long title wraps onto as many lines as it needs, 10 points right of the
// 35-point icon and centred beside it, within the row.
TEST_F(MenuCellsTest, LongTitleWrapsBesideTheIcon) {
    const std::string title =
        "Operations overview of every warehouse in the northern region with weekly and monthly figures";
    auto list = showList(nlohmann::json::array({entryJson(title, 1)}));
    auto cell = cellAt(*list, 0);
    ASSERT_TRUE(cell);
    const CGRect icon = cell->IconView()->convertRectToView(cell->IconView()->bounds(), cell.get());
    const CGRect label = cell->TitleLabel()->convertRectToView(cell->TitleLabel()->bounds(), cell.get());
    // The icon is 35 by 35 and the label starts 10 points right of it. A label taller than two
    // lines of the 14-point system font has wrapped onto at least three. Its centre lies within
    // half a point of the icon's, and it stays inside the row and the content view.
    EXPECT_EQ(icon.size.width, 35);
    EXPECT_EQ(icon.size.height, 35);
    EXPECT_DOUBLE_EQ(label.origin.x, icon.origin.x + 35 + 10);
    EXPECT_GT(label.size.height, 2 * UIFont::systemFontOfSize(14).lineHeight());
    EXPECT_NEAR(label.origin.y + label.size.height / 2, icon.origin.y + icon.size.height / 2, 0.5);
    EXPECT_GE(label.origin.y, 0);
    EXPECT_LE(label.origin.y + label.size.height, cell->bounds().size.height);
    EXPECT_LE(label.origin.x + label.size.width, cell->contentView()->frame().size.width);
}

// The main menu's rows show the one entry icon; a count above zero adds the
// chevron drawn in the inherited tint.
TEST_F(MenuCellsTest, MainMenuRowsShowTheEntryIconAndATintedChevron) {
    // Only the second of the first three main-menu entries gets a count, so only row 1 should show
    // a chevron.
    auto model = std::make_shared<core::MainMenuVM>();
    (*model->Items)[1]->Count = 1;
    auto menu = ui::AppClasses::Make<ui::MainMenuVC>(model);
    stack = ui::AppClasses::Make<ui::MenuNavigationController>(menu);
    show(stack, {0, 0, 300, 500});
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        auto cell = std::dynamic_pointer_cast<ui::MainMenuTVCell>(
            menu->TableView()->cellForRowAtIndexPath(NSIndexPath::forRow(row, 0)));
        ASSERT_TRUE(cell);
        ASSERT_TRUE(cell->IconView()->image());
        EXPECT_EQ(cell->IconView()->image()->name(), ui::constants::MainMenuIconImage);
        EXPECT_EQ(hasChevron(*cell), row == 1);
        if (row == 1) {
            auto chevron = std::dynamic_pointer_cast<UIImageView>(cell->accessoryView())->image();
            // A template image draws in the tint it inherits.
            EXPECT_EQ(chevron->renderingMode(), UIImageRenderingMode::AlwaysTemplate);
        }
    }
}

// A header keeps the colour set through its native selectors, and what it
// draws does not change.
TEST_F(MenuCellsTest, HeadersKeepTheirOwnBackgroundColour) {
    auto& registry = UIKitClasses::registry();
    for (std::string_view name :
         {ui::MainMenuSectionHeaderView::NativeName, ui::NavigationMenuSectionHeaderView::NativeName}) {
        SCOPED_TRACE(name);
        // Allocating by native name creates the native object together with its app-side view.
        runtime::NativeRef header = registry.alloc(name);
        auto view = std::dynamic_pointer_cast<ui::MenuSectionHeaderView>(header->appObject());
        ASSERT_TRUE(view);
        const std::optional<UIColor> drawn = view->UIView::backgroundColor();
        // The selector takes a hex string. "#FF000080" must read back unchanged through the native
        // getter and give red at alpha 128/255 through the view's own accessor. The UIView base
        // accessor, which holds what is drawn, keeps the value it had before.
        registry.send(*header, "setBackgroundColor:", {runtime::Value(std::string("#FF000080"))});
        EXPECT_EQ(registry.send(*header, "backgroundColor").asString(), "#FF000080");
        EXPECT_EQ(view->backgroundColor(), UIColor::colorWithRed(1, 0, 0, 128 / 255.0));
        EXPECT_EQ(view->UIView::backgroundColor(), drawn);
    }
}

// Hostile lists: ten thousand entries, titles of 2 000 characters, right-to-left
// and emoji titles, absent titles and unknown kinds. Nothing breaks, only the
// rows on screen have cells, and every title stays inside its row.
TEST_F(MenuCellsTest, HugeAndOddListsKeepTheirLayout) {
    // Repeats a word and cuts to exactly 2000 characters, so the title can wrap at spaces.
    // longSolid has no break point at all.
    const std::string longWordy = [] {
        std::string text;
        while (text.size() < 2000) {
            text += "dashboard ";
        }
        return text.substr(0, 2000);
    }();
    const std::string longSolid(2000, 'x');
    // Right-to-left scripts, emoji including a joined sequence, an absent title (nullopt) and an
    // empty one.
    const std::vector<std::optional<std::string>> titles{
        longWordy, longSolid, "לוח בקרה של המכירות", "مبيعات الربع الأول", "📊 Sales 🚀🔥 numbers 👩‍💻",
        std::nullopt, ""};
    // Seven titles and five kinds cycle with coprime lengths, so every one of the 35 pairs occurs.
    // Counts cycle from 0 to 3, and each entry gets its own code.
    const std::vector<int> kinds{0, 1, 2, -1, 7};
    nlohmann::json entries = nlohmann::json::array();
    for (int i = 0; i < 10000; ++i) {
        entries.push_back(entryJson(titles[i % titles.size()], kinds[i % kinds.size()], i % 4, "c" + std::to_string(i)));
    }
    auto list = showList(entries, 300, 600);
    UITableView& table = *list->TableView();
    ASSERT_EQ(table.numberOfRowsInSection(0), 10000);
    // Fewer than 40 visible cells in a 600-point list means cells exist only for rows on screen,
    // not for all 10000. Each title label must also stay within its cell's width.
    auto checkOnScreen = [&] {
        const auto cells = table.visibleCells();
        EXPECT_GT(cells.size(), 0U);
        EXPECT_LT(cells.size(), 40U);
        for (const auto& cell : cells) {
            auto menuCell = std::dynamic_pointer_cast<ui::NavigationItemTVCell>(cell);
            ASSERT_TRUE(menuCell);
            const CGRect label =
                menuCell->TitleLabel()->convertRectToView(menuCell->TitleLabel()->bounds(), cell.get());
            EXPECT_GE(label.origin.x, 0);
            EXPECT_LE(label.origin.x + label.size.width, cell->bounds().size.width);
        }
    };
    checkOnScreen();
    // Scrolls to the very bottom, then to the middle, laying out after each scroll so the visible
    // cells are rebuilt before they are checked.
    table.setContentOffset({0, table.contentSize().height - table.bounds().size.height});
    layout();
    checkOnScreen();
    table.setContentOffset({0, table.contentSize().height / 2});
    layout();
    checkOnScreen();
}

} // namespace
