#pragma once

#include "core/EntryRecord.h"

#include <memory>

namespace vantrel::ui {

// Hears which folder or page of a navigation list the user chose; it decides
// what the entry opens.
class INavigationMenuListener {
public:
    virtual ~INavigationMenuListener() = default;
    virtual void OnNavigationEntrySelected(const std::shared_ptr<core::EntryRecord>& entry) = 0;
};

} // namespace vantrel::ui
