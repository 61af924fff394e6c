#pragma once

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
// compares plain bytes instead of collating at every comparison. They live
// end to end in one buffer: ten thousand rows make one allocation, not ten
// thousand.
class TitleKeys {
public:
    // The keys of the titles, row by row. A long list is keyed in parts on
    // threads of their own, each part into its own buffer, joined at the end.
    explicit TitleKeys(std::span<const Text* const> titles);

    // Whether the title of row a goes before that of row b.
    bool less(std::size_t a, std::size_t b) const {
        const Span& x = spans_[a];
        const Span& y = spans_[b];
        if (x.present != y.present) {
            return !x.present;
        }
        return std::string_view(keys_.data() + x.offset, x.length) < std::string_view(keys_.data() + y.offset, y.length);
    }

private:
    TitleKeys() = default;
    // Keys the next row's title; an absent title goes before every text.
    void add(const Text& title);
    // Takes the other's rows after its own.
    void append(const TitleKeys& other);

    struct Span {
        std::size_t offset;
        std::size_t length;
        bool present;
    };
    std::string keys_;
    std::string normal_;
    std::vector<Span> spans_;
};

// The menus' one order: stable, by kind, then by title under the user's
// locale. The rows are made from records a moment ago: each has its record,
// whose title is read in place rather than copied.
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
    const TitleKeys titles(texts);
    std::stable_sort(order.begin(), order.end(), [&titles](const auto& a, const auto& b) {
        if (a.first != b.first) {
            return a.first < b.first;
        }
        return titles.less(a.second, b.second);
    });
    std::vector<std::shared_ptr<Row>> sorted;
    sorted.reserve(rows.size());
    for (const auto& [kind, index] : order) {
        sorted.push_back(std::move(rows[index]));
    }
    rows = std::move(sorted);
}

} // namespace vantrel::core
