#include "platform/uikit/autolayout/solver/SparseAccumulator.h"

#include <cmath>

namespace vantrel::uikit::layout {

void SparseAccumulator::addInto(std::vector<Row::Term>& target, const std::vector<Row::Term>& source,
                                double factor, std::vector<Symbol>& added, double epsilon) {
    if (source.empty()) {
        return;
    }
    merged_.clear();
    merged_.reserve(target.size() + source.size());
    auto mine = target.begin();
    auto theirs = source.begin();
    while (mine != target.end() || theirs != source.end()) {
        if (theirs == source.end() || (mine != target.end() && mine->first < theirs->first)) {
            merged_.push_back(*mine++);
        } else if (mine == target.end() || theirs->first < mine->first) {
            double coefficient = factor * theirs->second;
            if (std::fabs(coefficient) >= epsilon) {
                merged_.emplace_back(theirs->first, coefficient);
                added.push_back(theirs->first);
            }
            ++theirs;
        } else {
            double coefficient = mine->second + factor * theirs->second;
            if (std::fabs(coefficient) >= epsilon) {
                merged_.emplace_back(mine->first, coefficient);
            }
            ++mine;
            ++theirs;
        }
    }
    // Copied back rather than swapped: each row keeps a buffer of its own
    // size instead of the largest sum seen, and gives back what a row that
    // has shrunk no longer needs.
    target.assign(merged_.begin(), merged_.end());
    if (target.capacity() > 2 * target.size() + 4) {
        target.shrink_to_fit();
    }
}

} // namespace vantrel::uikit::layout
