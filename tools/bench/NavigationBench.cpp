// From a navigation answer's body text to the sorted rows of the list, next to
// the bare minimum (parse the same text, stable-sort the same records by kind
// and byte-wise title), in one run; prints the ratio of the two.

#include "core/EntryRecord.h"
#include "core/NavigationMenuVM.h"
#include "tools/bench/NavigationAnswer.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

namespace {

using navigation_answer::answer;

void BodyToSortedRows(benchmark::State& state) {
    for (auto _ : state) {
        auto entries = vantrel::core::ReadEntryList(nlohmann::json::parse(answer()));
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
