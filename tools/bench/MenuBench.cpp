// The side menu under load, on the tablet profile at scale 2 (its slide is
// measured with the other animations, tools/bench/AnimationBench.cpp):
// - NavigationListFromAnswer: a navigation answer of 10 000 entries, from its
//   text to the list drawn on screen (parse, rows, sort, a new list screen,
//   its row heights and cells, one frame, the previous list released), next
//   to the floor of a fast parse, strxfrm keys and a stable sort; prints the
//   ratio (goal: at most 2x).

#include "app/AppClasses.h"
#include "app/screens/MainVC.h"
#include "app/screens/MenuNavigationController.h"
#include "app/screens/NavigationMenuVC.h"
#include "core/EntryRecord.h"
#include "core/NavigationMenuVM.h"
#include "platform/uikit/UIKit.h"
#include "platform/uikit/drawing/Renderer.h"
#include "platform/uikit/testing/TestEnvironment.h"
#include "tools/bench/NavigationAnswer.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <nlohmann/json.hpp>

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

void NavigationListFromAnswer(benchmark::State& state) {
    TestEnvironment environment(DeviceProfile::tablet());
    ui::AppClasses::RegisterAll();
    auto window = std::make_shared<UIWindow>(UIScreen::mainScreen().bounds());
    window->makeKeyAndVisible();
    Snapshot picture(window->bounds().size, kScale);
    int cells = 0;
    for (auto _ : state) {
        auto entries = core::ReadEntryList(answer());
        auto list = ui::AppClasses::Make<ui::NavigationMenuVC>(
            std::make_shared<core::NavigationMenuVM>(std::string("Folder"), entries));
        auto stack = ui::AppClasses::Make<ui::MenuNavigationController>(list);
        window->setRootViewController(stack);
        drawFrame(*window, picture);
        cells = static_cast<int>(list->TableView()->visibleCells().size());
    }
    state.counters["cells on screen"] = cells;
}

BENCHMARK(NavigationListFromAnswer)->Unit(benchmark::kMillisecond);
BENCHMARK(navigation_answer::BareParseAndStableSort)->Name("BareParseAndStableSort")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return navigation_answer::runWithRatio(argc, argv, "NavigationListFromAnswer", "navigation list of 10000 entries drawn");
}
