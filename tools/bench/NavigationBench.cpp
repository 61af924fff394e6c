// From a navigation answer's body text to the sorted rows of the list, next to
// the floor (a fast parse of the same text, strxfrm keys of the titles, a
// stable sort by kind and key), in one run; prints the ratio of the two.

#include "core/EntryRecord.h"
#include "core/NavigationMenuVM.h"
#include "tools/bench/NavigationAnswer.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

namespace {

using navigation_answer::answer;

void BodyToSortedRows(benchmark::State& state) {
    for (auto _ : state) {
        auto entries = vantrel::core::ReadEntryList(answer());
        auto rows = vantrel::core::NavigationMenuVM::MakeSortedRows(entries);
        benchmark::DoNotOptimize(rows.data());
    }
}

BENCHMARK(BodyToSortedRows)->Unit(benchmark::kMillisecond);
BENCHMARK(navigation_answer::BareParseAndStableSort)->Name("BareParseAndStableSort")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return navigation_answer::runWithRatio(argc, argv, "BodyToSortedRows", "navigation answer of 10000 entries");
}
