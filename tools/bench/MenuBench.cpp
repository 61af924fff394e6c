// The side menu under load, on the tablet profile at scale 2:
// - MenuSlideFrames: the main container's 0.5 s slide drawn frame by frame
//   (layout pass and drawing of the whole window into a reused picture); the
//   slowest frame's work must stay under 16 ms.
// - NavigationListFromAnswer: a navigation answer of 10 000 entries, from its
//   text to the list drawn on screen (parse, rows, sort, a new list screen,
//   its row heights and cells, one frame), next to the bare floor of parsing
//   the same text and stable-sorting the same records; prints the ratio
//   (goal: at most 2x).

#include "app/AppClasses.h"
#include "app/screens/MainVC.h"
#include "app/screens/MenuNavigationController.h"
#include "app/screens/NavigationMenuVC.h"
#include "core/MenuVMs.h"
#include "core/Records.h"
#include "platform/foundation/Clock.h"
#include "platform/uikit/UIKit.h"
#include "platform/uikit/drawing/Renderer.h"
#include "platform/uikit/testing/TestEnvironment.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <map>
#include <random>
#include <string>

namespace {

using namespace vantrel;
using namespace vantrel::uikit;

constexpr CGFloat kScale = 2;

// Draws the window into the picture, as the display draws a frame.
void drawFrame(UIWindow& window, Snapshot& picture) {
    window.layoutIfNeeded();
    cairo_t* context = cairo_create(picture.surface());
    cairo_scale(context, kScale, kScale);
    Renderer::drawView(context, window);
    cairo_destroy(context);
    cairo_surface_flush(picture.surface());
}

// Folders and pages with titles of one to several lines, as a portal lists them.
std::string makeAnswer(int entries) {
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

const std::string& answer() {
    static const std::string text = makeAnswer(10000);
    return text;
}

void MenuSlideFrames(benchmark::State& state) {
    TestEnvironment environment(DeviceProfile::tablet());
    environment.setAnimationsCompleteImmediately(false);
    ui::AppClasses::RegisterAll();
    auto window = std::make_shared<UIWindow>(UIScreen::mainScreen().bounds());
    auto main = ui::AppClasses::Make<ui::MainVC>();
    auto stack = std::make_shared<UINavigationController>(main);
    stack->setNavigationBarHidden(true, false);
    window->setRootViewController(stack);
    window->makeKeyAndVisible();
    // A list of thirty rows in the menu, as after opening a folder.
    core::EntryList entries;
    for (int i = 0; i < 30; ++i) {
        entries.push_back(std::make_shared<core::EntryRecord>("Dashboard of region " + std::to_string(i), "c",
                                                              i % 3 ? 1 : 0, i % 2, "p", nullptr, nullptr));
    }
    main->MenuNavigation()->pushViewController(
        ui::AppClasses::Make<ui::NavigationMenuVC>(std::make_shared<core::NavigationMenuVM>("Region", entries)),
        false);
    Snapshot picture(window->bounds().size, kScale);
    drawFrame(*window, picture);

    auto now = std::chrono::system_clock::now();
    double slowest = 0;
    double total = 0;
    int frames = 0;
    for (auto _ : state) {
        foundation::Clock::setForTesting(now);
        main->ToggleMenu();
        for (int frame = 0; frame <= 30; ++frame) {
            const auto start = std::chrono::steady_clock::now();
            drawFrame(*window, picture);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            slowest = std::max(slowest, ms);
            total += ms;
            ++frames;
            now += std::chrono::microseconds(16667);
            foundation::Clock::setForTesting(now);
        }
    }
    foundation::Clock::setForTesting(std::nullopt);
    state.counters["slowest frame ms"] = slowest;
    state.counters["mean frame ms"] = total / frames;
}

void NavigationListFromAnswer(benchmark::State& state) {
    TestEnvironment environment(DeviceProfile::tablet());
    ui::AppClasses::RegisterAll();
    auto window = std::make_shared<UIWindow>(UIScreen::mainScreen().bounds());
    window->makeKeyAndVisible();
    Snapshot picture(window->bounds().size, kScale);
    int cells = 0;
    for (auto _ : state) {
        auto entries = core::ReadEntryList(nlohmann::json::parse(answer()));
        auto list = ui::AppClasses::Make<ui::NavigationMenuVC>(
            std::make_shared<core::NavigationMenuVM>(std::string("Folder"), entries));
        auto stack = ui::AppClasses::Make<ui::MenuNavigationController>(list);
        window->setRootViewController(stack);
        drawFrame(*window, picture);
        cells = static_cast<int>(list->TableView()->visibleCells().size());
    }
    state.counters["cells on screen"] = cells;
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

BENCHMARK(MenuSlideFrames)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(NavigationListFromAnswer)->Unit(benchmark::kMillisecond);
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
    if (!std::setlocale(LC_ALL, "en_US.UTF-8")) {
        std::setlocale(LC_ALL, "");
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ours = reporter.times.find("NavigationListFromAnswer");
    auto bare = reporter.times.find("BareParseAndStableSort");
    if (ours != reporter.times.end() && bare != reporter.times.end() && bare->second > 0) {
        std::printf("navigation list of 10000 entries drawn: %.2fx the bare parse + stable_sort (goal: at most 2x)\n",
                    ours->second / bare->second);
    }
    return 0;
}
