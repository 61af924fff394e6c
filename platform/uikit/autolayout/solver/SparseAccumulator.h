#pragma once

#include "platform/uikit/autolayout/solver/Row.h"

#include <cstdint>
#include <vector>

namespace vantrel::uikit::layout {

// Adds one row's terms into another in time linear in both, through a
// position table indexed by symbol that is left clean after every use.
class SparseAccumulator {
public:
    // target += factor·source. Symbols that were not in target and survive go
    // to `added`; terms that cancel are dropped.
    void addInto(std::vector<Row::Term>& target, const std::vector<Row::Term>& source, double factor,
                 std::vector<Symbol>& added);

private:
    std::vector<std::int32_t> position_;
};

} // namespace vantrel::uikit::layout
