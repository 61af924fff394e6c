#pragma once

#include "platform/uikit/autolayout/solver/Row.h"

#include <vector>

namespace vantrel::uikit::layout {

// Adds one row's terms into another in time linear in both: rows keep their
// terms sorted by symbol, so the sum is a merge into a scratch buffer, which
// is then copied back.
class SparseAccumulator {
public:
    // target += factor·source. Symbols that were not in target and survive go
    // to `added`; terms below `epsilon` are dropped.
    void addInto(std::vector<Row::Term>& target, const std::vector<Row::Term>& source, double factor,
                 std::vector<Symbol>& added, double epsilon = Row::epsilon);

private:
    std::vector<Row::Term> merged_;
};

} // namespace vantrel::uikit::layout
