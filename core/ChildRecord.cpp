/*
 * Each longer constructor delegates to a shorter one and then sets its one extra text, so members
 * it does not name keep their defaults.
 */
#include "core/ChildRecord.h"

namespace vantrel::core {

ChildRecord::ChildRecord(Text title, std::int32_t number) : Title(std::move(title)), Number(number) {}

ChildRecord::ChildRecord(Text title, std::int32_t number, Text code) : ChildRecord(std::move(title), number) {
    Code = std::move(code);
}

// Unlike the other two constructors, this one takes code before number.
ChildRecord::ChildRecord(Text title, Text code, Text extraText, std::int32_t number)
    : ChildRecord(std::move(title), number, std::move(code)) {
    ExtraText = std::move(extraText);
}

} // namespace vantrel::core
