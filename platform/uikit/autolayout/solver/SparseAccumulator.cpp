#include "platform/uikit/autolayout/solver/SparseAccumulator.h"

#include <cmath>

namespace vantrel::uikit::layout {

void SparseAccumulator::addInto(std::vector<Row::Term>& target, const std::vector<Row::Term>& source,
                                double factor, std::vector<Symbol>& added) {
    std::size_t original = target.size();
    auto slot = [&](Symbol symbol) -> std::int32_t& {
        if (symbol >= position_.size()) {
            position_.resize(symbol + 1 + position_.size() / 2, -1);
        }
        return position_[symbol];
    };
    for (std::size_t i = 0; i < original; ++i) {
        slot(target[i].first) = static_cast<std::int32_t>(i);
    }
    for (const auto& [symbol, coefficient] : source) {
        std::int32_t& position = slot(symbol);
        if (position >= 0) {
            target[position].second += factor * coefficient;
        } else {
            position = static_cast<std::int32_t>(target.size());
            target.emplace_back(symbol, factor * coefficient);
        }
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < target.size(); ++i) {
        position_[target[i].first] = -1;
        if (std::fabs(target[i].second) < Row::epsilon) {
            continue;
        }
        if (i >= original) {
            added.push_back(target[i].first);
        }
        target[kept++] = target[i];
    }
    target.resize(kept);
}

} // namespace vantrel::uikit::layout
