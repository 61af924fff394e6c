#pragma once

#include "core/Text.h"

#include <cstdint>

namespace vantrel::core {

// One entry of the main menu; the system makes these itself. A plain holder of
// values: every text absent, every integer 0 and the flag false until set.
class ChildRecord {
public:
    ChildRecord(Text title, std::int32_t number);
    ChildRecord(Text title, std::int32_t number, Text code);
    ChildRecord(Text title, Text code, Text extraText, std::int32_t number);

    Text Code;
    Text Title;
    Text ExtraText;
    std::int32_t Number = 0;
    bool Flag = false;
    std::int32_t ExtraNumber = 0;

    void Cleanup() {}
};

} // namespace vantrel::core
