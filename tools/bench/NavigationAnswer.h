#pragma once

// What the navigation benchmarks share: a portal's answer of 10 000 entries,
// the bare floor they are measured against (a fast parse of the same text,
// strxfrm keys of the titles, a stable sort by kind and key), and a reporter
// that prints how many times the floor a benchmark took.

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <simdjson.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace navigation_answer {

// Folders and pages with titles of one to several lines, as a portal lists them.
inline std::string makeAnswer(int entries) {
    static const char* words[] = {"Quarterly", "revenue", "Überblick", "fleet",  "Fuel",   "alerts",
                                  "Éclair",    "north",   "South",     "weekly", "Daily",  "stock",
                                  "Apple",     "costs",   "Ops",       "año",    "région", "targets"};
    std::mt19937 random(7);
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < entries; ++i) {
        std::string title;
        const int length = 2 + static_cast<int>(random() % 9);
        for (int word = 0; word < length; ++word) {
            title += std::string(word ? " " : "") + words[random() % 18];
        }
        title += " " + std::to_string(i);
        const int kind = random() % 4 == 0 ? 0 : 1;
        list.push_back({{"title", title},
                        {"code", "c" + std::to_string(i)},
                        {"path", kind ? "dashboards/" + std::to_string(i) : ""},
                        {"kind", kind},
                        {"count", static_cast<int>(random() % 5)},
                        {"tags", nlohmann::json::array({"a"})},
                        {"meta", {{"owner", "ops"}}}});
    }
    return list.dump();
}

inline const std::string& answer() {
    static const std::string text = makeAnswer(10000);
    return text;
}

// The floor on this machine for the same order: a fast parse, a collation key
// by strxfrm for each title, a stable sort by kind and key.
inline void BareParseAndStableSort(benchmark::State& state) {
    struct Row {
        std::int64_t kind;
        std::string key;
        simdjson::dom::element entry;
    };
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::array list = parser.parse(answer()).get_array().value();
        std::vector<Row> rows;
        rows.reserve(list.size());
        for (simdjson::dom::element entry : list) {
            const std::string_view title = entry["title"].get_string().value();
            const std::string text(title);
            std::string key(std::strxfrm(nullptr, text.c_str(), 0), '\0');
            std::strxfrm(key.data(), text.c_str(), key.size() + 1);
            rows.push_back({entry["kind"].get_int64().value(), std::move(key), entry});
        }
        std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
            return a.kind != b.kind ? a.kind < b.kind : a.key < b.key;
        });
        benchmark::DoNotOptimize(rows.data());
    }
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.run_type == Run::RT_Iteration) {
                times_[run.benchmark_name()] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // "<what>: N.NNx the floor (goal: at most 2x)", when
    // both the benchmark and the floor ran.
    void printRatio(const std::string& benchmark, const char* what) const {
        auto ours = times_.find(benchmark);
        auto bare = times_.find("BareParseAndStableSort");
        if (ours != times_.end() && bare != times_.end() && bare->second > 0) {
            std::printf("%s: %.2fx the bare parse + strxfrm keys + stable_sort (goal: at most 2x)\n", what, ours->second / bare->second);
        }
    }

private:
    std::map<std::string, double> times_;
};

// Runs the benchmarks under a real language's collation when the machine has
// one, as the app sorts, and prints the ratio of the benchmark to the floor.
inline int runWithRatio(int argc, char** argv, const std::string& benchmark, const char* what) {
    if (!std::setlocale(LC_ALL, "en_US.UTF-8")) {
        std::setlocale(LC_ALL, "");
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio(benchmark, what);
    return 0;
}

} // namespace navigation_answer
