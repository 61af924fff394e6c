#include "platform/uikit/autolayout/solver/SparseAccumulator.h"

#include <algorithm>
#include <cmath>

namespace vantrel::uikit::layout {
namespace {

constexpr std::uint32_t kept = ~std::uint32_t{0};

// The first place at or after `from` whose symbol is not below `symbol`:
// steps of doubling length, then a binary search in the last one. Source
// terms fall a few places apart in a long target, so this reads a handful
// of terms where a merge would read them all.
std::uint32_t gallop(const Row::Term* terms, std::uint32_t from, std::uint32_t size, Symbol symbol) {
    std::uint32_t step = 1;
    std::uint32_t low = from;
    std::uint32_t high = from;
    while (high < size && terms[high].first < symbol) {
        low = high + 1;
        high = from + step;
        step *= 2;
    }
    high = std::min(high, size);
    const Row::Term* found = std::lower_bound(terms + low, terms + high, symbol,
                                              [](const Row::Term& term, Symbol wanted) { return term.first < wanted; });
    return static_cast<std::uint32_t>(found - terms);
}

} // namespace

void SparseAccumulator::addInto(std::vector<Row::Term>& target, const std::vector<Row::Term>& source,
                                double factor, std::vector<Symbol>& added, double epsilon, Symbol replaced) {
    if (source.empty() && replaced == noSymbol) {
        return;
    }
    if (source.size() * inPlaceRatio > target.size()) {
        merge(target, source, factor, added, epsilon, replaced);
    } else {
        addInPlace(target, source, factor, added, epsilon, replaced);
    }
    // Each row keeps a buffer of its own size rather than the largest it
    // has been, and gives back what a row that has shrunk no longer needs.
    if (target.capacity() > 2 * target.size() + 4) {
        target.shrink_to_fit();
    }
}

void SparseAccumulator::merge(std::vector<Row::Term>& target, const std::vector<Row::Term>& source,
                              double factor, std::vector<Symbol>& added, double epsilon, Symbol replaced) {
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
    target.assign(merged_.get(), out);
}

void SparseAccumulator::addInPlace(std::vector<Row::Term>& target, const std::vector<Row::Term>& source,
                                   double factor, std::vector<Symbol>& added, double epsilon, Symbol replaced) {
    auto size = static_cast<std::uint32_t>(target.size());
    Row::Term* terms = target.data();
    // Terms that fall below epsilon, and the replaced one, are marked with
    // an exact 0 (which no term holds otherwise) and squeezed out at the
    // end, from the first of them on.
    std::uint32_t firstGone = size;
    if (replaced != noSymbol) {
        std::uint32_t place = gallop(terms, 0, size, replaced);
        if (place < size && terms[place].first == replaced) {
            terms[place].second = 0;
            firstGone = place;
        }
    }
    // First pass: the terms already there change where they stand; the new
    // ones are counted and their places noted.
    places_.resize(source.size());
    std::uint32_t inserted = 0;
    std::uint32_t place = 0;
    for (std::size_t i = 0; i < source.size(); ++i) {
        const auto& [symbol, coefficient] = source[i];
        place = gallop(terms, place, size, symbol);
        places_[i] = kept;
        if (place < size && terms[place].first == symbol) {
            double sum = terms[place].second + factor * coefficient;
            if (std::fabs(sum) < epsilon) {
                sum = 0;
                firstGone = std::min(firstGone, place);
            }
            terms[place].second = sum;
        } else if (std::fabs(factor * coefficient) >= epsilon) {
            places_[i] = place;
            ++inserted;
        }
    }
    if (inserted > 0) {
        // Second pass, from the back: each run of old terms moves up once,
        // by the number of new terms that go in before it.
        // To the size it needs, as a merge's copy would: a row's buffer does
        // not double as it grows.
        target.reserve(size + inserted);
        target.resize(size + inserted);
        terms = target.data();
        std::uint32_t end = size;
        std::uint32_t out = size + inserted;
        for (std::size_t i = source.size(); i-- > 0;) {
            if (places_[i] == kept) {
                continue;
            }
            std::uint32_t from = places_[i];
            std::move_backward(terms + from, terms + end, terms + out);
            out -= end - from;
            end = from;
            terms[--out] = {source[i].first, factor * source[i].second};
        }
        for (std::size_t i = 0; i < source.size(); ++i) {
            if (places_[i] != kept) {
                added.push_back(source[i].first);
            }
        }
    }
    // An old term only moves up in the second pass, so every marked term is
    // still at or after firstGone.
    if (firstGone < target.size()) {
        auto left = std::remove_if(target.begin() + firstGone, target.end(),
                                   [](const Row::Term& term) { return term.second == 0; });
        target.erase(left, target.end());
    }
}

} // namespace vantrel::uikit::layout
