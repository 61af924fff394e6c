#pragma once

#include "core/EntryRecord.h"
#include "core/ViewModelBase.h"

#include <memory>
#include <vector>

namespace vantrel::core {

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

using EntryItems = std::vector<std::shared_ptr<EntryItemVM>>;

} // namespace vantrel::core
