#pragma once

#include "core/ChildRecord.h"
#include "core/ViewModelBase.h"

#include <memory>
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

using ChildItems = std::vector<std::shared_ptr<ChildItemVM>>;

} // namespace vantrel::core
