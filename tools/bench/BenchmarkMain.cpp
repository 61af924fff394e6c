// The main of the benchmarks that run the layout engine: the heap set as the
// app's main sets it (platform/foundation/HeapPolicy.h), then Google
// Benchmark's usual run.
#include "platform/foundation/HeapPolicy.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    vantrel::foundation::applyHeapPolicy();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
