#pragma once

#include "core/ChildRecord.h"

#include <memory>

namespace vantrel::ui {

// Hears which main-menu entry the user chose; it decides what the entry opens.
class IMainMenuListener {
public:
    virtual ~IMainMenuListener() = default;
    virtual void OnMainMenuEntrySelected(const std::shared_ptr<core::ChildRecord>& entry) = 0;
};

} // namespace vantrel::ui
