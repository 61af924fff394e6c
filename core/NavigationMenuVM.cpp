#include "core/NavigationMenuVM.h"

#include "app/dialogs/Dialogs.h"
#include "core/FilteredRequest.h"
#include "core/MainMenuVM.h"
#include "core/NetworkContext.h"
#include "core/TitleOrder.h"
#include "platform/foundation/WorkerPool.h"

#include <utility>

namespace vantrel::core {

NavigationMenuVM::NavigationMenuVM(Text title, Text code) : Code(std::move(code)), Title(std::move(title)) {}

NavigationMenuVM::NavigationMenuVM(Text title, const std::optional<EntryList>& entries) : Title(std::move(title)) {
    Items = entries ? std::optional<EntryItems>(MakeSortedRows(*entries)) : std::nullopt;
}

NavigationMenuVM::~NavigationMenuVM() {
    foundation::WorkerPool::release(std::move(Items));
}

EntryItems NavigationMenuVM::MakeSortedRows(const EntryList& entries) {
    EntryItems rows;
    rows.reserve(entries.size());
    for (const auto& entry : entries) {
        rows.push_back(std::make_shared<EntryItemVM>(entry));
    }
    SortByKindThenTitle(rows, [](const EntryItemVM& row) { return row.Kind(); });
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
        // The rows replaced are freed on a worker, not in the main loop.
        foundation::WorkerPool::release(
            std::exchange(Items, result ? std::optional<EntryItems>(MakeSortedRows(*result)) : std::nullopt));
    }
    RaiseChanged();
}

} // namespace vantrel::core
