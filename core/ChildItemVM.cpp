/*
 * Builds a menu row around a new record, and tears the row down: record first, then the base.
 */
#include "core/ChildItemVM.h"

namespace vantrel::core {

ChildItemVM::ChildItemVM(Text title, std::int32_t count)
    : Entry(std::make_shared<ChildRecord>(std::move(title), count)), Count(count) {}

void ChildItemVM::Cleanup() {
    if (Entry) {
        Entry->Cleanup();
    }
    // Once Entry is dropped, Title reads none.
    Entry = nullptr;
    ViewModelBase::Cleanup();
}

} // namespace vantrel::core
