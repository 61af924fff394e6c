#pragma once

#include "core/EntryItemVM.h"
#include "core/EntryRecord.h"
#include "core/ViewModelBase.h"
#include "platform/foundation/Task.h"

#include <optional>

namespace vantrel::core {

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
