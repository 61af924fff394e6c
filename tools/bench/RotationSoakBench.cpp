// Turning the device, as a whole process: the main screen in a shown window
// (with one page open when an address is given) is turned between portrait
// and landscape, each turn waited for until its frame is drawn, and the
// process's memory is read at turn 20 and at the last turn. What one turn
// leaves behind shows as the growth between the two; the goal is under
// 1 MiB over 180 turns.
//   rotation_soak_bench [--turns N] [ADDRESS]
#include "app/AppClasses.h"
#include "app/screens/MainVC.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/UIKit.h"
#include "tools/bench/BenchScreen.h"

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

using namespace vantrel;

namespace {

constexpr int kFirstCounted = 20;

long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::atol(line.c_str() + 6);
        }
    }
    return 0;
}

// Bytes the allocator has handed out and not had back: a leak shows here
// even where freed memory is not returned to the system.
long heapInUseKiB() {
    return static_cast<long>(mallinfo2().uordblks / 1024);
}

} // namespace

int main(int argc, char** argv) {
    int turns = 200;
    std::string address;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--turns") == 0 && i + 1 < argc) {
            turns = std::atoi(argv[++i]);
        } else {
            address = argv[i];
        }
    }
    if (turns <= kFirstCounted) {
        std::fprintf(stderr, "usage: rotation_soak_bench [--turns N>%d] [ADDRESS]\n", kFirstCounted);
        return 2;
    }
    bench::BenchScreen screen;
    auto main = ui::AppClasses::Make<ui::MainVC>();
    auto stack = std::make_shared<uikit::UINavigationController>(main);
    stack->setNavigationBarHidden(true, false);
    display::DisplayWindow& shown = screen.show(stack);
    const auto frameDrawn = [&] {
        const auto drawn = shown.framesDrawn();
        return foundation::RunLoop::runUntil([&] { return shown.framesDrawn() > drawn; }, std::chrono::seconds(5));
    };
    frameDrawn();
    if (!address.empty() && !screen.openPage(*main->Tabs(), address, std::chrono::seconds(30))) {
        std::fprintf(stderr, "the page never finished loading\n");
        return 1;
    }

    long residentAtFirst = 0;
    long heapAtFirst = 0;
    for (int turn = 1; turn <= turns; ++turn) {
        screen.window().rotateDevice(turn % 2 ? uikit::UIDeviceOrientation::LandscapeLeft : uikit::UIDeviceOrientation::Portrait);
        if (!frameDrawn()) {
            std::fprintf(stderr, "turn %d was never drawn\n", turn);
            return 1;
        }
        // The turn's animations and the work queued after them.
        foundation::RunLoop::runUntil([] { return false; }, std::chrono::milliseconds(50));
        if (turn == kFirstCounted) {
            residentAtFirst = residentKiB();
            heapAtFirst = heapInUseKiB();
        }
    }
    const long resident = residentKiB();
    const long heap = heapInUseKiB();
    std::printf("turns %d..%d%s: resident %ld -> %ld KiB (%+ld KiB), heap in use %ld -> %ld KiB (%+ld KiB, %+.1f KiB a turn)\n",
                kFirstCounted, turns, address.empty() ? "" : " with a page", residentAtFirst, resident,
                resident - residentAtFirst, heapAtFirst, heap, heap - heapAtFirst,
                static_cast<double>(heap - heapAtFirst) / (turns - kFirstCounted));
    return 0;
}
