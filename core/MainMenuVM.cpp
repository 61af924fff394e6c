/*
 * Holds the main menu's rows: three fixed titles set on construction, or rows rebuilt from child
 * records and sorted by title.
 */
#include "core/MainMenuVM.h"

#include "core/TitleOrder.h"

namespace vantrel::core {

MainMenuVM::MainMenuVM() {
    // The task is not kept; LoadAsync has no wait, so nothing remains to resume.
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
        // Absent records make Items absent, while an empty list yields an empty list of rows.
        Items = std::nullopt;
        return;
    }
    ChildItems rows;
    rows.reserve(records->size());
    for (const auto& record : *records) {
        rows.push_back(std::make_shared<ChildItemVM>(record->Title, record->Number));
    }
    // Every main-menu row is of one kind: only the titles order them.
    SortByKindThenTitle(rows, [](const ChildItemVM&) { return 0; });
    Items = std::move(rows);
}

} // namespace vantrel::core
