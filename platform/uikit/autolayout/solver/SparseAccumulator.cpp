#include "platform/uikit/autolayout/solver/SparseAccumulator.h"

#include <algorithm>
#include <cmath>

namespace vantrel::uikit::layout {

void SparseAccumulator::addInto(std::vector<Row::Term>& target, const std::vector<Row::Term>& source,
                                double factor, std::vector<Symbol>& added, double epsilon, Symbol replaced) {
    if (source.empty() && replaced == noSymbol) {
        return;
    }
    std::size_t most = target.size() + source.size();
    if (most > capacity_) {
        capacity_ = std::max(most, 2 * capacity_);
        merged_ = std::make_unique_for_overwrite<Row::Term[]>(capacity_);
    }
    Row::Term* out = merged_.get();
    const Row::Term* mine = target.data();
    const Row::Term* mineEnd = mine + target.size();
    const Row::Term* theirs = source.data();
    const Row::Term* theirsEnd = theirs + source.size();
    auto addTheirs = [&] {
        double coefficient = factor * theirs->second;
        if (std::fabs(coefficient) >= epsilon) {
            *out++ = {theirs->first, coefficient};
            added.push_back(theirs->first);
        }
        ++theirs;
    };
    // The replaced symbol is written and then written over.
    while (mine != mineEnd && theirs != theirsEnd) {
        if (mine->first < theirs->first) {
            *out = *mine++;
            out += out->first != replaced;
        } else if (theirs->first < mine->first) {
            addTheirs();
        } else {
            double coefficient = mine->second + factor * theirs->second;
            if (std::fabs(coefficient) >= epsilon) {
                *out++ = {mine->first, coefficient};
            }
            ++mine;
            ++theirs;
        }
    }
    for (; mine != mineEnd; ++mine) {
        *out = *mine;
        out += out->first != replaced;
    }
    while (theirs != theirsEnd) {
        addTheirs();
    }
    // Copied back rather than swapped: each row keeps a buffer of its own
    // size instead of the largest sum seen, and gives back what a row that
    // has shrunk no longer needs.
    target.assign(merged_.get(), out);
    if (target.capacity() > 2 * target.size() + 4) {
        target.shrink_to_fit();
    }
}

} // namespace vantrel::uikit::layout
