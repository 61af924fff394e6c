#pragma once

#include "platform/uikit/autolayout/solver/Row.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vantrel::uikit::layout {

// Adds one row's terms into another in time linear in both, or less: rows
// keep their terms sorted by symbol. A source about as long as the target is
// merged with it into a scratch buffer, which is then copied back. A pivot
// mostly adds a short row into many long ones, and there a merge would copy
// every term of the target to change a few: each source term is found by a
// galloping search instead, and changed where it stands.
class SparseAccumulator {
public:
    // target += factor·source, without `replaced` (the symbol that source
    // stands for, when it is substituted). Symbols that were not in target
    // and survive go to `added`, in order; terms below `epsilon` are dropped.
    void addInto(std::vector<Row::Term>& target, const std::vector<Row::Term>& source, double factor,
                 std::vector<Symbol>& added, double epsilon = Row::epsilon, Symbol replaced = noSymbol);

private:
    // A target at least this many times as long as the source is changed in
    // place: below it, the merge's straight pass costs less than the searches.
    static constexpr std::size_t inPlaceRatio = 6;

    void merge(std::vector<Row::Term>& target, const std::vector<Row::Term>& source, double factor,
               std::vector<Symbol>& added, double epsilon, Symbol replaced);
    void addInPlace(std::vector<Row::Term>& target, const std::vector<Row::Term>& source, double factor,
                    std::vector<Symbol>& added, double epsilon, Symbol replaced);

    // Raw rather than a vector: the merge writes every slot it uses once,
    // and a vector would check its size at each write.
    std::unique_ptr<Row::Term[]> merged_;
    std::size_t capacity_ = 0;
    // By source term, in place: where it goes in the target, or `kept` when
    // it is not a new term.
    std::vector<std::uint32_t> places_;
};

} // namespace vantrel::uikit::layout
