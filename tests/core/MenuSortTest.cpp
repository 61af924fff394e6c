/*
 * Checks how menu rows are built and ordered: NavigationMenuVM::MakeSortedRows by kind, then
 * title, stably, with absent titles first, plus the same order under the user's locale as the
 * toolkit's g_utf8_collate gives it. It also checks that a list's rows and records are released
 * after the list goes, that MainMenuVM keeps three fixed rows and rebuilds them on load, and that
 * EntryItemVM::Cleanup drops its record. The entries helper gives each record its input position
 * as its code, and describe prints kind, title and code, so one string comparison checks both
 * order and which record landed where. UserEnvironment must be built before UserLocale::adopt so
 * that the adopted locale comes from the LANG it sets.
 */
#include "core/ChildRecord.h"
#include "core/EntryItemVM.h"
#include "core/EntryRecord.h"
#include "core/MainMenuVM.h"
#include "core/NavigationMenuVM.h"
#include "platform/foundation/UserLocale.h"

#include <gtest/gtest.h>

#include <glib.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <thread>

using namespace vantrel::core;

namespace {

// Each record's Code is its position as text ("0", "1", ...), and Kind is assigned after
// construction, so whatever the constructor stored there is replaced by the pair's kind.
EntryList entries(std::initializer_list<std::pair<int, Text>> kindsAndTitles) {
    EntryList list;
    int serial = 0;
    for (const auto& [kind, title] : kindsAndTitles) {
        auto entry = std::make_shared<EntryRecord>(title, std::to_string(serial++), 0, 0, std::nullopt, nullptr, nullptr);
        entry->Kind = kind;
        list.push_back(entry);
    }
    return list;
}

// Prints "kind:title#code", with "<absent>" for a missing title; for example the record built from
// {1, "b"} at position 0 prints "1:b#0". Code is dereferenced, so every row needs one, which
// entries always gives.
std::vector<std::string> describe(const EntryItems& rows) {
    std::vector<std::string> out;
    for (const auto& row : rows) {
        out.push_back(std::to_string(row->Kind()) + ":" + row->Title().value_or("<absent>") + "#" +
                      *row->Entry->Code);
    }
    return out;
}

// The user's environment as a desktop session sets it; the locale of the
// process comes back afterwards.
class UserEnvironment {
public:
    // The current locale name is read by calling setlocale with a null locale and is kept before
    // anything changes. LC_ALL, LC_COLLATE and LC_CTYPE are unset because any of them would take
    // precedence over LANG.
    explicit UserEnvironment(const char* lang) : previous_(std::setlocale(LC_ALL, nullptr)) {
        for (const char* variable : {"LC_ALL", "LC_COLLATE", "LC_CTYPE"}) {
            unsetenv(variable);
        }
        setenv("LANG", lang, 1);
    }
    // LANG is removed rather than given back an earlier value, while the process locale is put
    // back from previous_.
    ~UserEnvironment() {
        unsetenv("LANG");
        std::setlocale(LC_ALL, previous_.c_str());
    }

private:
    std::string previous_;
};

} // namespace

TEST(MenuSortTest, ByKindThenTitleStablyWithAbsentTitlesFirst) {
    struct Case {
        EntryList input;
        std::vector<std::string> expected;
    };
    // Traces: in the first case kind 0 comes first, so "c" (position 3) and "d" (position 1), then
    // kind 1 "a" (2) and "b" (0). Three equal titles keep input order 0, 1, 2. Kind -1 sorts
    // before 0. An absent title goes before the empty string, which goes before "a". An empty
    // input gives an empty result.
    Case cases[] = {
        {entries({{1, "b"}, {0, "d"}, {1, "a"}, {0, "c"}}), {"0:c#3", "0:d#1", "1:a#2", "1:b#0"}},
        {entries({{1, "same"}, {1, "same"}, {1, "same"}}), {"1:same#0", "1:same#1", "1:same#2"}},
        {entries({{0, "x"}, {-1, "y"}, {2, "a"}}), {"-1:y#1", "0:x#0", "2:a#2"}},
        {entries({{0, "a"}, {0, std::nullopt}, {0, ""}}), {"0:<absent>#1", "0:#2", "0:a#0"}},
        {entries({}), {}},
    };
    for (auto& test : cases) {
        EXPECT_EQ(describe(NavigationMenuVM::MakeSortedRows(test.input)), test.expected);
    }
}

// The locale is the one the process entry adopts from the environment.
TEST(MenuSortTest, TitlesCollateUnderTheUsersLocale) {
    UserEnvironment english("en_US.UTF-8");
    // adopt returns false when the locale cannot be set from the environment; the test is skipped
    // then rather than failed.
    if (!vantrel::foundation::UserLocale::adopt()) {
        GTEST_SKIP() << "en_US.UTF-8 is not generated (tools/install-deps makes it)";
    }
    // "Äpfel" comes before "apple" because its letters a-p-f come before a-p-p and the umlaut only
    // counts after the letters; "Cherry" falls between "banana" and "Zebra" because case is
    // weighed after the letters too.
    auto rows = NavigationMenuVM::MakeSortedRows(
        entries({{1, "banana"}, {1, "Cherry"}, {1, "Äpfel"}, {1, "apple"}, {1, "Zebra"}}));
    // Byte order would give "Cherry", "Zebra", "apple", "banana", "Äpfel".
    EXPECT_EQ(describe(rows), (std::vector<std::string>{"1:Äpfel#2", "1:apple#3", "1:banana#0", "1:Cherry#1",
                                                         "1:Zebra#4"}));
}

// The order is the toolkit's collation of the same titles: compatibility
// forms read as their plain letters, a letter and its combining accent as the
// accented letter, accents and case weighed after the letters.
TEST(MenuSortTest, TitlesSortAsTheToolkitCollatesThem) {
    UserEnvironment english("en_US.UTF-8");
    if (!vantrel::foundation::UserLocale::adopt()) {
        GTEST_SKIP() << "en_US.UTF-8 is not generated (tools/install-deps makes it)";
    }
    // The expected order is not written out but computed below with g_utf8_collate, so this test
    // checks that MakeSortedRows agrees with the toolkit on every pair here, the empty title
    // included.
    const std::vector<std::string> titles = {
        "\uFB01nance",        // the fi ligature
        "finance", "Finance", "fina",
        "e\u0301t\u00E9",      // e and a combining acute, then the composed letter
        "\u00E9t\u00E9", "ete", "\u00C9t\u00E9",
        "x\u00B2", "x2", "x3",  // superscript two
        "a\u00A0b", "a b", "ab", // no-break space
        "\uFF21pple", "Apple", "apple",  // a full-width capital
        "\u00C5ngstr\u00F6m", "\u212Bngstr\u00F6m", "Angstrom",  // the angstrom sign
        "stra\u00DFe", "strasse", "\u0141\u00F3d\u017A", "Lodz", "\u00F1", "n", "o", "\u00F8",
        "\u0132ssel", "IJssel", "\u01C4", "D\u017D", "\u2126", "\u03A9", "z", "\u4E2D\u6587", "",
    };
    EntryList list;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        list.push_back(std::make_shared<EntryRecord>(titles[i], std::to_string(i), 1, 0, std::nullopt, nullptr, nullptr));
    }
    std::vector<std::string> expected = titles;
    // stable_sort keeps titles that collate equal in their input order, which is the same
    // stability MakeSortedRows must keep.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const std::string& a, const std::string& b) { return g_utf8_collate(a.c_str(), b.c_str()) < 0; });
    std::vector<std::string> sorted;
    for (const auto& row : NavigationMenuVM::MakeSortedRows(list)) {
        // Title is dereferenced, which holds here because every title in this list is present,
        // even the empty one.
        sorted.push_back(*row->Title());
    }
    EXPECT_EQ(sorted, expected);
}

// A list long enough to be keyed in parts sorts as a short one: by kind, then
// as the toolkit collates, stably, absent titles first.
TEST(MenuSortTest, ALongListSortsAsTheToolkitCollates) {
    UserEnvironment english("en_US.UTF-8");
    if (!vantrel::foundation::UserLocale::adopt()) {
        GTEST_SKIP() << "en_US.UTF-8 is not generated (tools/install-deps makes it)";
    }
    const char* words[] = {"\u00C4pfel", "apple", "Zebra", "\uFB01nance", "stra\u00DFe", "e\u0301t\u00E9", "x\u00B2", ""};
    EntryList list;
    for (int i = 0; i < 5000; ++i) {
        // Every 97th entry (i = 0, 97, 194, ...) has no title. The others pair one of eight words
        // with i % 613, so titles repeat: i = 1 and i = 4905 both give "apple 1". That makes
        // stability matter.
        Text title = i % 97 == 0 ? Text{} : Text{std::string(words[i % 8]) + " " + std::to_string(i % 613)};
        auto entry = std::make_shared<EntryRecord>(title, std::to_string(i), 0, 0, std::nullopt, nullptr, nullptr);
        entry->Kind = i % 3 == 0 ? 0 : 1;
        list.push_back(entry);
    }
    auto expected = list;
    // The reference order is kind first, then an absent title before a present one, two absent
    // titles counting as equal, then g_utf8_collate.
    std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
        if (a->Kind != b->Kind) {
            return a->Kind < b->Kind;
        }
        if (!a->Title || !b->Title) {
            return !a->Title && b->Title;
        }
        return g_utf8_collate(a->Title->c_str(), b->Title->c_str()) < 0;
    });
    std::vector<std::string> want;
    for (const auto& entry : expected) {
        want.push_back(*entry->Code);
    }
    // Codes are compared instead of titles, so two equal titles that came out in the wrong order
    // still make the test fail.
    std::vector<std::string> got;
    for (const auto& row : NavigationMenuVM::MakeSortedRows(list)) {
        got.push_back(*row->Entry->Code);
    }
    EXPECT_EQ(got, want);
}

// A list's rows are freed on a worker once the list goes; none is kept.
TEST(MenuSortTest, AListsRowsAreFreedWhenItGoes) {
    // The temporary list from entries is destroyed at the end of this statement, which leaves
    // entry as the only strong owner of the record.
    auto entry = entries({{1, "x"}})[0];
    std::weak_ptr<EntryRecord> record = entry;
    std::weak_ptr<EntryItemVM> row;
    {
        // The record is moved into the list, so once the block closes only the weak pointers refer
        // to the record and the row.
        auto list = std::make_shared<NavigationMenuVM>("Folder", EntryList{std::move(entry)});
        row = list->Items->front();
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The release happens on a worker, not within the list's destructor, so both are polled every
    // millisecond for up to ten seconds, and the loop stops as soon as both have expired.
    while ((!record.expired() || !row.expired()) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(row.expired());
    EXPECT_TRUE(record.expired());
}

TEST(MenuSortTest, MainMenuHasThreeFixedRowsAndReloadsWithNewOnes) {
    MainMenuVM menu;
    ASSERT_TRUE(menu.Items);
    ASSERT_EQ(menu.Items->size(), 3u);
    const std::string_view titles[] = {MainMenuVM::FirstTitle, MainMenuVM::SecondTitle, MainMenuVM::ThirdTitle};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& row = (*menu.Items)[i];
        EXPECT_EQ(row->Title(), std::string(titles[i]));
        EXPECT_EQ(row->Count, 0);
        // The fixed rows carry no code and number 0.
        EXPECT_FALSE(row->Entry->Code.has_value());
        EXPECT_EQ(row->Entry->Number, 0);
    }

    int busy = 0;
    int changed = 0;
    menu.Busy = [&](ViewModelBase&) { ++busy; };
    menu.Changed = [&](ViewModelBase&) { ++changed; };
    auto before = *menu.Items;
    // The load completes at once and raises Changed exactly once and Busy not at all. It replaces
    // the first row with a new object that has the same title.
    auto load = menu.LoadAsync();
    EXPECT_TRUE(load.isCompleted());
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(busy, 0);
    EXPECT_NE((*menu.Items)[0], before[0]);
    EXPECT_EQ((*menu.Items)[0]->Title(), before[0]->Title());

    // Passing no entries leaves Items null rather than empty.
    menu.SetEntries(std::nullopt);
    EXPECT_FALSE(menu.Items);
    menu.SetEntries(std::vector<std::shared_ptr<ChildRecord>>{std::make_shared<ChildRecord>("b", "code", "x", 2),
                                                              std::make_shared<ChildRecord>("a", 1)});
    // The two children come out ordered by title, "a" first. Neither SetEntries call raises
    // Changed, since the count stays at 1.
    ASSERT_EQ(menu.Items->size(), 2u);
    EXPECT_EQ((*menu.Items)[0]->Title(), "a");
    EXPECT_FALSE((*menu.Items)[1]->Entry->Code.has_value());
    EXPECT_EQ((*menu.Items)[1]->Count, 2);
    EXPECT_EQ(changed, 1);
}

TEST(MenuSortTest, RowCleanupDropsTheRecordAndItsExtra) {
    auto entry = entries({{1, "x"}})[0];
    entry->ExtraA = "tag";
    EntryItemVM row(entry);
    row.Changed = [](ViewModelBase&) {};
    // Cleanup clears the row's record, resets the record's ExtraA to null and drops the Changed
    // callback. After that, Title() returns no value instead of reading through a null record.
    row.Cleanup();
    EXPECT_FALSE(row.Entry);
    EXPECT_FALSE(row.Title().has_value());  // a cleaned-up row is read safely
    EXPECT_TRUE(entry->ExtraA.is_null());
    EXPECT_FALSE(row.Changed);
}
