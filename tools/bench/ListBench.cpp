// A table of 10 000 rows on a 667-point-high view: a full reload (counts and
// every row's height asked again) plus the layout pass that asks for the
// cells on screen and reuses the ones the reload handed back.

#include "platform/uikit/lists/UITableView.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

namespace {

using vantrel::foundation::NSIndexPath;
using namespace vantrel::uikit;

class Rows : public UITableViewDataSource, public UITableViewDelegate {
public:
    int tableViewNumberOfRowsInSection(UITableView&, int) override { return 10000; }
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& table,
                                                                    const NSIndexPath& indexPath) override {
        ++cellsAsked;
        return table.dequeueReusableCellWithIdentifier("row", indexPath);
    }
    // Heights that differ by row, as measured titles do.
    std::optional<CGFloat> tableViewHeightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) override {
        return 47.0 + (indexPath.row() % 3) * 17.0;
    }

    long cellsAsked = 0;
};

void ReloadTenThousandRowsAndLayOut(benchmark::State& state) {
    auto rows = std::make_shared<Rows>();
    auto table = std::make_shared<UITableView>(CGRect{0, 0, 375, 667});
    table->registerClassForCellReuseIdentifier([] { return std::make_shared<UITableViewCell>(); }, "row");
    table->setDataSource(rows);
    table->setDelegate(rows);
    table->reloadData();
    table->layoutIfNeeded();
    rows->cellsAsked = 0;
    for (auto _ : state) {
        table->reloadData();
        table->layoutIfNeeded();
    }
    state.counters["cells asked per reload"] =
        static_cast<double>(rows->cellsAsked) / static_cast<double>(state.iterations());
    state.counters["cells on screen"] = static_cast<double>(table->visibleCells().size());
}
BENCHMARK(ReloadTenThousandRowsAndLayOut)->Unit(benchmark::kMicrosecond);

} // namespace
