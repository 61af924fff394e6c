#include "platform/foundation/NSIndexPath.h"

#include <cstdint>

namespace vantrel::foundation {

std::size_t NSIndexPath::hash() const {
    // Both halves kept whole in 64 bits, then mixed so that neighbouring rows
    // of neighbouring sections do not collide in small tables.
    auto packed = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(section_)) << 32) |
                  static_cast<std::uint32_t>(row_);
    return std::hash<std::uint64_t>{}(packed * 0x9E3779B97F4A7C15ull);
}

} // namespace vantrel::foundation
