#include "core/MenuVMs.h"

#include "app/Dialogs.h"
#include "core/NetworkContext.h"
#include "core/Requests.h"

#include <glib.h>

#include <algorithm>

namespace vantrel::core {
namespace {

// A sort key under the user's locale, made once per row so that the sort
// compares plain bytes instead of collating at every comparison.
struct TitleKey {
    bool present = false;
    std::string collated;

    explicit TitleKey(const Text& title) {
        if (title) {
            present = true;
            gchar* key = g_utf8_collate_key(title->c_str(), static_cast<gssize>(title->size()));
            collated = key;
            g_free(key);
        }
    }

    // Absent before every text.
    bool operator<(const TitleKey& other) const {
        if (present != other.present) {
            return !present;
        }
        return collated < other.collated;
    }
};

template <typename Row, typename Kind>
void sortByKindThenTitle(std::vector<std::shared_ptr<Row>>& rows, Kind kindOf) {
    struct Keyed {
        std::int32_t kind;
        TitleKey title;
        std::shared_ptr<Row> row;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(rows.size());
    for (auto& row : rows) {
        keyed.push_back({kindOf(*row), TitleKey(row->Title()), std::move(row)});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.kind != b.kind) {
            return a.kind < b.kind;
        }
        return a.title < b.title;
    });
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i] = std::move(keyed[i].row);
    }
}

} // namespace

ChildItemVM::ChildItemVM(Text title, std::int32_t count)
    : Entry(std::make_shared<ChildRecord>(std::move(title), count)), Count(count) {}

void ChildItemVM::Cleanup() {
    if (Entry) {
        Entry->Cleanup();
    }
    Entry = nullptr;
    ViewModelBase::Cleanup();
}

void EntryItemVM::Cleanup() {
    if (Entry) {
        Entry->Cleanup();
    }
    Entry = nullptr;
    ViewModelBase::Cleanup();
}

MainMenuVM::MainMenuVM() {
    LoadAsync().detach();
}

foundation::Task<void> MainMenuVM::LoadAsync() {
    Items = ChildItems{
        std::make_shared<ChildItemVM>(std::string(FirstTitle), 0),
        std::make_shared<ChildItemVM>(std::string(SecondTitle), 0),
        std::make_shared<ChildItemVM>(std::string(ThirdTitle), 0),
    };
    RaiseChanged();
    co_return;
}

void MainMenuVM::SetEntries(const std::optional<std::vector<std::shared_ptr<ChildRecord>>>& records) {
    if (!records) {
        Items = std::nullopt;
        return;
    }
    ChildItems rows;
    rows.reserve(records->size());
    for (const auto& record : *records) {
        rows.push_back(std::make_shared<ChildItemVM>(record->Title, record->Number));
    }
    // Every main-menu row is of one kind: only the titles order them.
    sortByKindThenTitle(rows, [](const ChildItemVM&) { return 0; });
    Items = std::move(rows);
}

NavigationMenuVM::NavigationMenuVM(Text title, Text code) : Code(std::move(code)), Title(std::move(title)) {}

NavigationMenuVM::NavigationMenuVM(Text title, const std::optional<EntryList>& entries) : Title(std::move(title)) {
    Items = entries ? std::optional<EntryItems>(MakeSortedRows(*entries)) : std::nullopt;
}

EntryItems NavigationMenuVM::MakeSortedRows(const EntryList& entries) {
    EntryItems rows;
    rows.reserve(entries.size());
    for (const auto& entry : entries) {
        rows.push_back(std::make_shared<EntryItemVM>(entry));
    }
    sortByKindThenTitle(rows, [](const EntryItemVM& row) { return row.Kind(); });
    return rows;
}

foundation::Task<void> NavigationMenuVM::LoadAsync() {
    if (Code == std::string()) {
        co_return;
    }
    // A load may finish after its screen has gone; the view model stays alive until then.
    auto keepAlive = weak_from_this().lock();
    RaiseBusy();
    if (!NetworkContext::IsConnected()) {
        ui::Dialogs::ShowOfflineAlert();
    } else if (Title != MainMenuVM::SecondTitle && Title != MainMenuVM::ThirdTitle) {
        // The first fixed entry and every folder load the same way; only the code differs.
        FilteredRequest request(Code, {}, true);
        std::shared_ptr<EntryList> result = co_await request.ExecuteAsync();
        Items = result ? std::optional<EntryItems>(MakeSortedRows(*result)) : std::nullopt;
    }
    RaiseChanged();
}

} // namespace vantrel::core
