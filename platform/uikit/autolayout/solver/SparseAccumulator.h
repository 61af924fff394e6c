#pragma once

#include "platform/uikit/autolayout/solver/Row.h"

#include <memory>
#include <vector>

namespace vantrel::uikit::layout {

// Adds one row's terms into another in time linear in both: rows keep their
// terms sorted by symbol, so the sum is a merge into a scratch buffer, which
// is then copied back.
class SparseAccumulator {
public:
    // target += factor·source, without `replaced` (the symbol that source
    // stands for, when it is substituted). Symbols that were not in target
    // and survive go to `added`; terms below `epsilon` are dropped.
    void addInto(std::vector<Row::Term>& target, const std::vector<Row::Term>& source, double factor,
                 std::vector<Symbol>& added, double epsilon = Row::epsilon, Symbol replaced = noSymbol);

private:
    // Raw rather than a vector: the merge writes every slot it uses once,
    // and a vector would check its size at each write.
    std::unique_ptr<Row::Term[]> merged_;
    std::size_t capacity_ = 0;
};

} // namespace vantrel::uikit::layout
