// Opening a tab, as a whole process: the tab area in a shown window opens
// one page and the process ends when its dashboard has finished loading
// (status 0), or after 30 s (status 1). Measured side by side with
// bare_web_view_load on the same address.
#include "core/DashboardVM.h"
#include "core/ListVM.h"
#include "tools/bench/BenchScreen.h"

#include <chrono>
#include <cstdio>
#include <memory>

using namespace vantrel;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tab_open_bench ADDRESS\n");
        return 2;
    }
    bench::BenchScreen screen;
    auto tabs = std::make_shared<ui::TabsVC>(std::make_shared<core::ListVM<core::DashboardVM>>());
    screen.show(tabs);
    return screen.openPage(*tabs, argv[1], std::chrono::seconds(30)) ? 0 : 1;
}
