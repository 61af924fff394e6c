#pragma once

#include <cstddef>
#include <functional>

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
};

} // namespace vantrel::core
