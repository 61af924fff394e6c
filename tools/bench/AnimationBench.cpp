// The app's animations drawn frame by frame on the tablet at scale 2, as the
// display draws them: each frame runs the animation tick, the layout pass and
// the drawing of the whole window into a picture reused from frame to frame.
// A round is one animation (0.5 s, 31 frames of a 60 Hz screen); each
// benchmark reports the slowest frame of every round as min/median/max (goal:
// at most 8 ms, half a frame), the mean frame, and the slowest frame in this
// thread's processor time, which other programs on a shared machine do not
// lengthen.
// - MenuSlide: the side menu opened and closed over a list of thirty rows.
// - TabStripScroll: the tab strip of twelve tabs scrolled end to end.
// - FullScreenPresentation: a page screen presented full screen over the
//   main container (the blurred backdrop fading in) and dismissed.
// - WelcomePush: the welcome screen pushed over the login screen.
// - LongTitleList: a navigation list whose first entry has a 10 000-character
//   title, pushed into the menu, then the menu closed and opened (goal: every
//   frame within 16 ms).

#include "app/AppClasses.h"
#include "app/screens/AuthorizationVC.h"
#include "app/screens/MainVC.h"
#include "app/screens/MenuNavigationController.h"
#include "app/screens/ModalFullscreenVC.h"
#include "app/screens/NavigationMenuVC.h"
#include "app/screens/TabsVC.h"
#include "app/screens/WelcomeWindowVC.h"
#include "core/DashboardVM.h"
#include "core/EntryRecord.h"
#include "core/NavigationMenuVM.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/FoundationEnvironment.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/UIKit.h"
#include "platform/uikit/ViewAnimation.h"
#include "platform/uikit/drawing/Renderer.h"
#include "platform/uikit/testing/TestEnvironment.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace vantrel;
using namespace vantrel::uikit;

constexpr CGFloat kScale = 2;
constexpr int kFramesARound = 31;
constexpr auto kFrameInterval = std::chrono::microseconds(16667);

// A tablet window on a stopped clock, drawn frame by frame.
class Stage {
public:
    Stage() : environment_(DeviceProfile::tablet()) {
        environment_.setAnimationsCompleteImmediately(false);
        ui::AppClasses::RegisterAll();
        window = std::make_shared<UIWindow>(UIScreen::mainScreen().bounds());
        window->makeKeyAndVisible();
        foundation::FoundationEnvironment::replace({now_});
    }
    ~Stage() { foundation::FoundationEnvironment::replace({}); }

    // Shows the root and draws it once, as the screen did before the round.
    void show(std::shared_ptr<UIViewController> root) {
        window->setRootViewController(std::move(root));
        settle();
    }

    // One frame as the display draws it; returns its milliseconds, and its
    // milliseconds of this thread's processor time into `cpu`.
    double frame(double* cpu = nullptr) {
        const double cpuStart = threadCpuMs();
        const auto start = std::chrono::steady_clock::now();
        window->animationFrame();
        window->layoutIfNeeded();
        cairo_t* context = cairo_create(picture_.surface());
        cairo_set_source_rgb(context, 0, 0, 0);
        cairo_paint(context);
        cairo_scale(context, kScale, kScale);
        Renderer::drawView(context, *window);
        cairo_destroy(context);
        cairo_surface_flush(picture_.surface());
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (cpu) {
            *cpu = threadCpuMs() - cpuStart;
        }
        return ms;
    }

    // Starts the animation, draws its frames as the clock moves on, and
    // lets its completion run; `step` moves what the frame shows by hand
    // (a scroll's offset) at progress 0...1.
    void round(const std::function<void()>& start, const std::function<void(double)>& step = {}) {
        start();
        // The loop turns once the action's event is handled, before the
        // display's first frame, as it does in the window.
        foundation::RunLoop::drain();
        double slowest = 0;
        double slowestCpu = 0;
        for (int frame = 0; frame < kFramesARound; ++frame) {
            if (step) {
                step(ViewAnimation::easeInOut(static_cast<double>(frame) / (kFramesARound - 1)));
            }
            double cpu = 0;
            const double ms = this->frame(&cpu);
            slowest = std::max(slowest, ms);
            slowestCpu = std::max(slowestCpu, cpu);
            total_ += ms;
            ++frames_;
            advance(kFrameInterval);
        }
        slowest_.push_back(slowest);
        slowestCpu_.push_back(slowestCpu);
        settle();
    }

    void report(benchmark::State& state) {
        if (slowest_.empty()) {
            return;
        }
        std::sort(slowest_.begin(), slowest_.end());
        state.counters["slowest min ms"] = slowest_.front();
        state.counters["slowest median ms"] = slowest_[slowest_.size() / 2];
        state.counters["slowest max ms"] = slowest_.back();
        state.counters["mean frame ms"] = total_ / frames_;
        // The same in processor time: what a frame cost this thread, apart
        // from the time other programs held the processor (a shared machine).
        std::sort(slowestCpu_.begin(), slowestCpu_.end());
        state.counters["slowest cpu median ms"] = slowestCpu_[slowestCpu_.size() / 2];
        state.counters["slowest cpu max ms"] = slowestCpu_.back();
    }

    std::shared_ptr<UIWindow> window;

private:
    static double threadCpuMs() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
    }

    void advance(std::chrono::microseconds by) {
        now_ += by;
        foundation::FoundationEnvironment::replace({now_});
    }

    // Past every animation's end: completions run from the main loop, on
    // real time; then the settled frame, and the pause in which the user
    // takes in the screen before the next action (no one taps within a
    // fraction of a second), while the loop and the workers go on.
    void settle() {
        advance(std::chrono::seconds(1));
        foundation::RunLoop::runUntil([] { return false; }, std::chrono::milliseconds(550));
        frame();
        foundation::RunLoop::runUntil([] { return false; }, std::chrono::milliseconds(300));
    }

    TestEnvironment environment_;
    foundation::Clock::TimePoint now_ = std::chrono::system_clock::now();
    Snapshot picture_{UIScreen::mainScreen().bounds().size, kScale};
    std::vector<double> slowest_;
    std::vector<double> slowestCpu_;
    double total_ = 0;
    int frames_ = 0;
};

std::shared_ptr<ui::MainVC> makeMain(Stage& stage) {
    auto main = ui::AppClasses::Make<ui::MainVC>();
    auto stack = std::make_shared<UINavigationController>(main);
    stack->setNavigationBarHidden(true, false);
    stage.show(stack);
    return main;
}

core::EntryList entries(int count, std::string firstTitle = {}) {
    core::EntryList list;
    for (int i = 0; i < count; ++i) {
        std::string title = i == 0 && !firstTitle.empty() ? firstTitle : "Dashboard of region " + std::to_string(i);
        list.push_back(std::make_shared<core::EntryRecord>(title, "c", i % 3 ? 1 : 0, i % 2, "p", nullptr, nullptr));
    }
    return list;
}

void pushList(ui::MainVC& main, core::EntryList list, bool animated) {
    main.MenuNavigation()->pushViewController(
        ui::AppClasses::Make<ui::NavigationMenuVC>(std::make_shared<core::NavigationMenuVM>("Region", std::move(list))),
        animated);
}

void MenuSlide(benchmark::State& state) {
    Stage stage;
    auto main = makeMain(stage);
    pushList(*main, entries(30), false);
    for (auto _ : state) {
        stage.round([&] { main->ToggleMenu(); });
    }
    stage.report(state);
}

void TabStripScroll(benchmark::State& state) {
    Stage stage;
    auto main = makeMain(stage);
    auto& pages = *main->Tabs()->ViewModel();
    for (int i = 0; i < 12; ++i) {
        pages.Add(std::make_shared<core::DashboardVM>("Quarterly overview of region " + std::to_string(i),
                                                      "dashboards/" + std::to_string(i)));
    }
    auto strip = main->Tabs()->TabsView();
    strip->reloadData();
    stage.frame();
    const CGFloat end = std::max<CGFloat>(0, strip->contentSize().width - strip->bounds().width());
    bool forward = true;
    for (auto _ : state) {
        const CGFloat from = forward ? 0 : end;
        const CGFloat to = forward ? end : 0;
        stage.round([] {}, [&](double progress) {
            strip->setContentOffset({ViewAnimation::interpolate(from, to, progress), 0}, false);
        });
        forward = !forward;
    }
    stage.report(state);
    state.counters["scrolled points"] = end;
}

void FullScreenPresentation(benchmark::State& state) {
    Stage stage;
    auto main = makeMain(stage);
    pushList(*main, entries(30), false);
    bool presenting = true;
    for (auto _ : state) {
        stage.round([&] {
            if (presenting) {
                auto page = std::make_shared<UIViewController>();
                page->view()->setBackgroundColor(UIColor::whiteColor());
                main->presentViewController(ui::ModalFullscreenVC::Make(page), true, nullptr);
            } else {
                main->dismissViewControllerAnimated(true, nullptr);
            }
        });
        presenting = !presenting;
    }
    stage.report(state);
}

void WelcomePush(benchmark::State& state) {
    Stage stage;
    for (auto _ : state) {
        state.PauseTiming();
        auto stack = std::make_shared<UINavigationController>(ui::AppClasses::Make<ui::AuthorizationVC>());
        stack->setNavigationBarHidden(true, false);
        stage.show(stack);
        state.ResumeTiming();
        stage.round([&] { stack->pushViewController(ui::AppClasses::Make<ui::WelcomeWindowVC>(), true); });
    }
    stage.report(state);
}

void LongTitleList(benchmark::State& state) {
    Stage stage;
    auto main = makeMain(stage);
    std::string title;
    while (title.size() < 10000) {
        title += "Quarterly revenue of the northern region ";
    }
    title.resize(10000);
    for (auto _ : state) {
        stage.round([&] { pushList(*main, entries(30, title), true); });
        stage.round([&] { main->ToggleMenu(); });
        stage.round([&] { main->ToggleMenu(); });
        state.PauseTiming();
        main->MenuNavigation()->popViewControllerAnimated(false);
        state.ResumeTiming();
    }
    stage.report(state);
}

BENCHMARK(MenuSlide)->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(TabStripScroll)->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(FullScreenPresentation)->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(WelcomePush)->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(LongTitleList)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
