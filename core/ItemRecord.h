#pragma once

#include "core/Text.h"

namespace vantrel::core {

// A record of the portal's data model that no operation of the app uses yet.
class ItemRecord {
public:
    explicit ItemRecord(Text text) : Text1(std::move(text)) {}
    Text Text1;
};

} // namespace vantrel::core
