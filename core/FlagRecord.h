#pragma once

#include "core/Text.h"

namespace vantrel::core {

// A record of the portal's data model that no operation of the app uses yet.
struct FlagRecord {
    Text Text1;
    Text Text2;
    bool Flag = false;
};

} // namespace vantrel::core
