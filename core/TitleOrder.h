#pragma once

#include "core/ListParts.h"
#include "core/Text.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantrel::core {

// Sort keys under the user's locale, one a row, made once so that the sort
// compares plain bytes instead of collating at every comparison. Each part of
// the rows (see ListParts) is keyed into a buffer of its own, end to end: ten
// thousand rows make a few allocations, not ten thousand, and the parts may
// be keyed at once on their threads.
class TitleKeys {
public:
    explicit TitleKeys(std::size_t rows);

    // Keys the titles of rows [from, to), those of one part.
    void Key(std::span<const Text* const> titles, std::size_t part, std::size_t from, std::size_t to);

    // Whether the title of row a goes before that of row b; both keyed.
    bool Less(std::size_t a, std::size_t b) const {
        const Span& x = spans_[a];
        const Span& y = spans_[b];
        if (x.present != y.present) {
            return !x.present;
        }
        return std::string_view(x.key, x.length) < std::string_view(y.key, y.length);
    }

private:
    struct Span {
        const char* key;
        std::size_t length;
        bool present;
    };
    std::vector<std::string> buffers_;
    std::vector<Span> spans_;
};

// The menus' one order: stable, by kind, then by title under the user's
// locale. The rows are made from records a moment ago: each has its record,
// whose title is read in place rather than copied. A long list is keyed and
// sorted in parts at once, and the parts merged.
template <typename Row, typename Kind>
void SortByKindThenTitle(std::vector<std::shared_ptr<Row>>& rows, Kind kindOf) {
    std::vector<const Text*> texts;
    texts.reserve(rows.size());
    std::vector<std::pair<std::int32_t, std::size_t>> order;
    order.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        texts.push_back(&rows[i]->Entry->Title);
        order.emplace_back(kindOf(*rows[i]), i);
    }
    TitleKeys titles(rows.size());
    auto less = [&titles](const auto& a, const auto& b) {
        if (a.first != b.first) {
            return a.first < b.first;
        }
        return titles.Less(a.second, b.second);
    };
    ListParts::Run(rows.size(), [&](std::size_t part, std::size_t from, std::size_t to) {
        titles.Key(texts, part, from, to);
        std::stable_sort(order.begin() + static_cast<std::ptrdiff_t>(from),
                         order.begin() + static_cast<std::ptrdiff_t>(to), less);
    });
    ListParts::MergeSortedParts(order, less);
    std::vector<std::shared_ptr<Row>> sorted;
    sorted.reserve(rows.size());
    for (const auto& [kind, index] : order) {
        sorted.push_back(std::move(rows[index]));
    }
    rows = std::move(sorted);
}

} // namespace vantrel::core
