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
#include <string_view>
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

// Collects each round's time of every benchmark and prints, for the one
// measured and the floor, min/median/max over the rounds and of the ratio of
// the two round by round.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.run_type == Run::RT_Iteration) {
                times_[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatio(const std::string& benchmark, const char* what) const {
        auto ours = times_.find(benchmark);
        auto bare = times_.find("BareParseAndStableSort");
        if (ours == times_.end() || bare == times_.end()) {
            return;
        }
        std::vector<double> ratios;
        for (std::size_t i = 0; i < std::min(ours->second.size(), bare->second.size()); ++i) {
            ratios.push_back(ours->second[i] / bare->second[i]);
        }
        std::printf("%s, %zu rounds, min/median/max:\n", what, ratios.size());
        std::printf("  %-40s %s ms\n", benchmark.c_str(), spread(ours->second, "%.1f").c_str());
        std::printf("  %-40s %s ms\n", "floor: fast parse, strxfrm keys, sort", spread(bare->second, "%.1f").c_str());
        std::printf("  %-40s %s x (goal: at most 2x)\n", "ratio", spread(ratios, "%.2f").c_str());
    }

private:
    static std::string spread(std::vector<double> values, const char* format) {
        std::sort(values.begin(), values.end());
        char text[96];
        const std::string pattern = std::string(format) + " / " + format + " / " + format;
        std::snprintf(text, sizeof text, pattern.c_str(), values.front(), values[values.size() / 2], values.back());
        return text;
    }

    std::map<std::string, std::vector<double>> times_;
};

// Runs the benchmarks under a real language's collation when the machine has
// one, as the app sorts, in several rounds unless told otherwise, and prints
// the spread of the benchmark, the floor and their ratio.
inline int runWithRatio(int argc, char** argv, const std::string& benchmark, const char* what) {
    if (!std::setlocale(LC_ALL, "en_US.UTF-8")) {
        std::setlocale(LC_ALL, "");
    }
    std::vector<char*> arguments(argv, argv + argc);
    std::string rounds = "--benchmark_repetitions=7";
    if (std::none_of(arguments.begin(), arguments.end(),
                     [](const char* argument) { return std::string_view(argument).find("repetitions") != std::string_view::npos; })) {
        arguments.push_back(rounds.data());
    }
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio(benchmark, what);
    return 0;
}

} // namespace navigation_answer
