#pragma once

#include "core/Text.h"

namespace vantrel::core {

// A record of the portal's data model that no operation of the app uses yet.
class TripleRecord {
public:
    TripleRecord(Text text1, Text text2, Text text3)
        : Text1(std::move(text1)), Text2(std::move(text2)), Text3(std::move(text3)) {}
    Text Text1;
    Text Text2;
    Text Text3;
};

} // namespace vantrel::core
