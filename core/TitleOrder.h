#pragma once

#include "core/Text.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vantrel::core {

// A sort key under the user's locale, made once per row so that the sort
// compares plain bytes instead of collating at every comparison.
class TitleKey {
public:
    explicit TitleKey(const Text& title);

    // Absent before every text.
    bool operator<(const TitleKey& other) const {
        if (present_ != other.present_) {
            return !present_;
        }
        return collated_ < other.collated_;
    }

private:
    bool present_ = false;
    std::string collated_;
};

// The menus' one order: stable, by kind, then by title under the user's locale.
template <typename Row, typename Kind>
void SortByKindThenTitle(std::vector<std::shared_ptr<Row>>& rows, Kind kindOf) {
    struct Keyed {
        std::int32_t kind;
        TitleKey title;
        std::shared_ptr<Row> row;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(rows.size());
    for (auto& row : rows) {
        keyed.push_back({kindOf(*row), TitleKey(row->Title()), std::move(row)});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.kind != b.kind) {
            return a.kind < b.kind;
        }
        return a.title < b.title;
    });
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i] = std::move(keyed[i].row);
    }
}

} // namespace vantrel::core
