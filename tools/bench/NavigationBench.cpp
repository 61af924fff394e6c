// From a navigation answer's body text to the sorted rows of the list, next to
// the bare minimum (parse the same text, stable-sort the same records by kind
// and byte-wise title), in one run; prints the ratio of the two.

#include "core/MenuVMs.h"
#include "core/Records.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <map>
#include <random>
#include <string>

namespace {

std::string makeAnswer(int entries) {
    static const char* words[] = {"Sales", "revenue", "Überblick", "fleet", "Fuel", "alerts", "Éclair", "north",
                                  "South", "weekly", "Daily", "zebra", "Apple", "costs", "Ops", "año"};
    std::mt19937 random(42);
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < entries; ++i) {
        std::string title = std::string(words[random() % 16]) + " " + words[random() % 16] + " " +
                            std::to_string(random() % 1000);
        int kind = static_cast<int>(random() % 3 == 0 ? 0 : 1);
        list.push_back({{"title", title},
                        {"code", "c" + std::to_string(i)},
                        {"path", kind ? "dashboards/" + std::to_string(i) : ""},
                        {"kind", kind},
                        {"count", static_cast<int>(random() % 20)},
                        {"tags", nlohmann::json::array({"a", "b"})},
                        {"meta", {{"owner", "ops"}}}});
    }
    return list.dump();
}

const std::string& answer() {
    static const std::string text = makeAnswer(10000);
    return text;
}

void BodyToSortedRows(benchmark::State& state) {
    for (auto _ : state) {
        auto entries = vantrel::core::ReadEntryList(nlohmann::json::parse(answer()));
        auto rows = vantrel::core::NavigationMenuVM::MakeSortedRows(entries);
        benchmark::DoNotOptimize(rows.data());
    }
}

void BareParseAndStableSort(benchmark::State& state) {
    struct Row {
        int kind;
        std::string title;
        nlohmann::json entry;
    };
    for (auto _ : state) {
        auto json = nlohmann::json::parse(answer());
        std::vector<Row> rows;
        rows.reserve(json.size());
        for (auto& entry : json) {
            rows.push_back({entry["kind"].get<int>(), entry["title"].get<std::string>(), std::move(entry)});
        }
        std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
            return a.kind != b.kind ? a.kind < b.kind : a.title < b.title;
        });
        benchmark::DoNotOptimize(rows.data());
    }
}

BENCHMARK(BodyToSortedRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BareParseAndStableSort)->Unit(benchmark::kMillisecond);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.run_type == Run::RT_Iteration) {
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv) {
    // Sort under a real language's collation when the machine has one.
    if (!std::setlocale(LC_ALL, "en_US.UTF-8")) {
        std::setlocale(LC_ALL, "");
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ours = reporter.times.find("BodyToSortedRows");
    auto bare = reporter.times.find("BareParseAndStableSort");
    if (ours != reporter.times.end() && bare != reporter.times.end()) {
        std::printf("navigation answer of 10000 entries: %.2fx the bare parse + stable_sort (goal: at most 2x)\n",
                    ours->second / bare->second);
    }
    return 0;
}
