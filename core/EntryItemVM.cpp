/*
 * Tears a navigation row down: record cleanup, then the record is dropped, then the base.
 */
#include "core/EntryItemVM.h"

namespace vantrel::core {

void EntryItemVM::Cleanup() {
    if (Entry) {
        Entry->Cleanup();
    }
    Entry = nullptr;
    ViewModelBase::Cleanup();
}

} // namespace vantrel::core
