#pragma once

#include "core/CoreConstants.h"
#include "core/Records.h"
#include "core/ViewModelBase.h"
#include "platform/foundation/Task.h"

#include <memory>
#include <optional>
#include <vector>

namespace vantrel::core {

// One row of the main menu.
class ChildItemVM : public ViewModelBase {
public:
    ChildItemVM(Text title, std::int32_t count);

    std::shared_ptr<ChildRecord> Entry;
    std::int32_t Count = 0;

    // The record's title, read at every call; none once the row is cleaned up.
    Text Title() const { return Entry ? Entry->Title : std::nullopt; }

    void Cleanup() override;
};

// One row of a navigation list.
class EntryItemVM : public ViewModelBase {
public:
    explicit EntryItemVM(std::shared_ptr<EntryRecord> entry) : Entry(std::move(entry)) {}

    std::shared_ptr<EntryRecord> Entry;

    // Read from the record at every call; none and 0 once the row is cleaned up.
    Text Title() const { return Entry ? Entry->Title : std::nullopt; }
    std::int32_t Kind() const { return Entry ? Entry->Kind : 0; }
    std::int32_t Count() const { return Entry ? Entry->Count : 0; }

    void Cleanup() override;
};

using ChildItems = std::vector<std::shared_ptr<ChildItemVM>>;
using EntryItems = std::vector<std::shared_ptr<EntryItemVM>>;

// The main menu: three fixed entries; it never talks to the server.
class MainMenuVM : public ViewModelBase {
public:
    static constexpr std::string_view FirstTitle = constants::MainMenuFirstTitle;
    static constexpr std::string_view SecondTitle = constants::MainMenuSecondTitle;
    static constexpr std::string_view ThirdTitle = constants::MainMenuThirdTitle;

    // Runs the first load, which completes before the constructor returns.
    MainMenuVM();

    // None until the first load.
    std::optional<ChildItems> Items;

    // Replaces the rows by three new ones and raises Changed; completes at once.
    foundation::Task<void> LoadAsync();

    // One new row per record (title and number only), ordered by title as the
    // navigation lists order titles; none for none. Raises nothing.
    void SetEntries(const std::optional<std::vector<std::shared_ptr<ChildRecord>>>& records);
};

// One navigation list, loaded from the server by its code.
class NavigationMenuVM : public ViewModelBase {
public:
    NavigationMenuVM(Text title, Text code);
    // A list made from entries it already has: its code stays empty, so it never loads.
    NavigationMenuVM(Text title, const std::optional<EntryList>& entries);
    // The rows go to a worker to be freed.
    ~NavigationMenuVM() override;

    Text Code = std::string();
    Text Title = std::string();
    std::optional<EntryItems> Items = EntryItems();

    // Starts the load and returns at its first wait. Overlapping loads each
    // replace Items when they finish; the last to finish wins.
    foundation::Task<void> LoadAsync();

    // Rows for the entries, stably sorted by kind, then by title under the
    // user's locale (an absent title first).
    static EntryItems MakeSortedRows(const EntryList& entries);
};

} // namespace vantrel::core
