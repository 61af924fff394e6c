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
#include "core/EntryRecord.h"
#include "core/NavigationMenuVM.h"
#include "platform/foundation/Clock.h"
#include "platform/uikit/UIKit.h"
#include "platform/uikit/drawing/Renderer.h"
#include "platform/uikit/testing/TestEnvironment.h"
#include "tools/bench/NavigationAnswer.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <string>

namespace {

using namespace vantrel;
using namespace vantrel::uikit;

using navigation_answer::answer;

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

BENCHMARK(MenuSlideFrames)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(NavigationListFromAnswer)->Unit(benchmark::kMillisecond);
BENCHMARK(navigation_answer::BareParseAndStableSort)->Name("BareParseAndStableSort")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return navigation_answer::runWithRatio(argc, argv, "NavigationListFromAnswer", "navigation list of 10000 entries drawn");
}
