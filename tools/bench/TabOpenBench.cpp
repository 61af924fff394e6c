// Opening a tab, as a whole process: the tab area in a shown window opens
// one page; when its dashboard has finished loading the process says so
// (tools/bench/PageFinishedNotice.h) and ends (status 0), or it ends after
// 30 s (status 1). Measured side by side with bare_web_view_load on the
// same address.
#include "core/DashboardVM.h"
#include "core/ListVM.h"
#include "tools/bench/BenchScreen.h"
#include "tools/bench/PageFinishedNotice.h"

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
    if (!screen.openPage(*tabs, argv[1], std::chrono::seconds(30))) {
        return 1;
    }
    page_finished::tell();
    return 0;
}
