#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

namespace vantrel::core {

// A long list's work split into parts, each on a thread of its own, this
// thread taking the first: up to four parts of at least a thousand items,
// no more than the machine has cores. A shorter list is one part, done on
// this thread.
class ListParts {
public:
    // How many parts a list of so many items is split into.
    static std::size_t CountFor(std::size_t items);

    // Runs work(part, from, to) over each part's items [from, to) and returns
    // once every part has ended; an error of a part is raised then, the
    // first part's first.
    static void Run(std::size_t items, const std::function<void(std::size_t part, std::size_t from, std::size_t to)>& work);

    // Merges the parts of the items, each already sorted, into one sorted
    // list; of items neither less than the other, those of an earlier part
    // stay first, as one stable sort of the whole would leave them.
    template <typename Item, typename Less>
    static void MergeSortedParts(std::vector<Item>& items, Less less) {
        const std::size_t each = PartSize(items.size());
        for (std::size_t middle = each; middle < items.size(); middle += each) {
            const auto end = items.begin() + static_cast<std::ptrdiff_t>(std::min(items.size(), middle + each));
            std::inplace_merge(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(middle), end, less);
        }
    }

private:
    // The items of each part; the last may have fewer.
    static std::size_t PartSize(std::size_t items);
};

} // namespace vantrel::core
