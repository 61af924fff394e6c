/*
 * Splits a count of items into contiguous ranges and runs a callback on each, the extra ranges on
 * threads of their own. CountFor and PartSize fix the split, which Run and MergeSortedParts each
 * recompute from the item count alone.
 */
#include "core/ListParts.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

namespace vantrel::core {
namespace {

// Below this many items a part costs more to start than it saves.
constexpr std::size_t kItemsAPart = 1000;
constexpr std::size_t kMostParts = 4;

} // namespace

std::size_t ListParts::CountFor(std::size_t items) {
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    // With 2500 items on eight cores, min(4, 8, 2) gives 2 parts, and PartSize gives each 1250
    // items.
    return std::min({kMostParts, cores, std::max<std::size_t>(1, items / kItemsAPart)});
}

std::size_t ListParts::PartSize(std::size_t items) {
    return std::max<std::size_t>(1, (items + CountFor(items) - 1) / CountFor(items));
}

void ListParts::Run(std::size_t items,
                    const std::function<void(std::size_t part, std::size_t from, std::size_t to)>& work) {
    const std::size_t parts = CountFor(items);
    const std::size_t each = PartSize(items);
    std::vector<std::exception_ptr> errors(parts);
    auto runPart = [&](std::size_t part) {
        // Clamping to items keeps every range in bounds; with 0 items, Run still calls work(0, 0,
        // 0) once.
        const std::size_t from = std::min(items, part * each);
        try {
            work(part, from, std::min(items, from + each));
        } catch (...) {
            errors[part] = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> threads;
        threads.reserve(parts - 1);
        for (std::size_t part = 1; part < parts; ++part) {
            threads.emplace_back(runPart, part);
        }
        // The caller's thread takes part 0; leaving the block joins every thread before any error
        // is read.
        runPart(0);
    }
    for (const auto& error : errors) {
        if (error) {
            std::rethrow_exception(error);
        }
    }
}

} // namespace vantrel::core
