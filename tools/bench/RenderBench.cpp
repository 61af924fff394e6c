// Drawing one frame of a list screen as the window shows it: a navigation bar
// over a table whose fifteen visible rows each hold an icon and a title, on
// the phone profile at scale 2, into a picture that is reused from frame to
// frame as a display's is.

#include "platform/uikit/DeviceProfile.h"
#include "platform/uikit/UIWindow.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/drawing/Renderer.h"
#include "platform/uikit/lists/UITableView.h"
#include "platform/uikit/testing/TestEnvironment.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <unistd.h>

namespace {

using vantrel::foundation::NSIndexPath;
using namespace vantrel::uikit;

// A folder-like icon, 24 points at scale 2, drawn once into a PNG.
std::shared_ptr<UIImage> makeIcon() {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("vantrel-render-bench-" + std::to_string(getpid()) + ".png");
    // The 48-pixel square holds the 24-point icon at scale 2, and cairo draws here in raw pixels
    // because no scale is set on this context.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 48, 48);
    cairo_t* context = cairo_create(surface);
    cairo_set_source_rgb(context, 0.2, 0.2, 0.2);
    cairo_rectangle(context, 4, 12, 40, 30);
    cairo_fill(context);
    // A full circle of radius 8 centred on the rectangle's top edge at y 12 sticks up over it,
    // giving the raised tab.
    cairo_arc(context, 24, 12, 8, 0, 2 * std::numbers::pi);
    cairo_fill(context);
    cairo_destroy(context);
    cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    // The PNG is read back through the image API and then deleted. A failed load yields null,
    // which DrawTableScreenFrame reports as a skipped run.
    auto image = UIImage::imageWithContentsOfFile(path);
    std::filesystem::remove(path);
    // As a template image only the shape is used, so the white tint set in RowCell decides the
    // icon's colour.
    return image ? image->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate) : nullptr;
}

class RowCell : public UITableViewCell {
public:
    RowCell() {
        setBackgroundColor(UIColor::colorWithRed(4 / 255.0, 21 / 255.0, 39 / 255.0, 1));
        icon->setContentMode(UIViewContentMode::ScaleAspectFit);
        icon->setTintColor(UIColor::whiteColor());
        title->setTextColor(UIColor::whiteColor());
        title->setFont(UIFont::systemFontOfSize(14));
        contentView()->addSubview(icon);
        contentView()->addSubview(title);
    }
    void layoutSubviews() override {
        UITableViewCell::layoutSubviews();
        CGRect content = contentView()->bounds();
        // For a 40-point content view the icon's y is (40 - 24) / 2 = 8. The title starts at x 50
        // and stops 15 points short of the right edge, hence the width less 65.
        icon->setFrame({15, (content.height() - 24) / 2, 24, 24});
        title->setFrame({50, 0, content.width() - 65, content.height()});
    }
    std::shared_ptr<UIImageView> icon = std::make_shared<UIImageView>();
    std::shared_ptr<UILabel> title = std::make_shared<UILabel>();
};

class ListScreen : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    void viewDidLoad() override {
        UIViewController::viewDidLoad();
        // shared_from_this needs the controller to be owned by a shared_ptr already, as the
        // make_shared in DrawTableScreenFrame does.
        table = std::make_shared<UITableView>(view()->bounds());
        table->setRowHeight(40);
        table->registerClassForCellReuseIdentifier([] { return std::make_shared<RowCell>(); }, "row");
        table->setDataSource(std::static_pointer_cast<ListScreen>(shared_from_this()));
        table->setDelegate(std::static_pointer_cast<ListScreen>(shared_from_this()));
        view()->addSubview(table);
    }
    void viewDidLayoutSubviews() override { table->setFrame(view()->bounds()); }

    // With 200 rows the list is longer than the screen, so cells are made only for visible rows
    // and are reused from the "row" queue.
    int tableViewNumberOfRowsInSection(UITableView&, int) override { return 200; }
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                    const NSIndexPath& indexPath) override {
        // The cast relies on the factory registered for "row" making only RowCell.
        auto cell = std::static_pointer_cast<RowCell>(tableView.dequeueReusableCellWithIdentifier("row", indexPath));
        cell->icon->setImage(icon);
        cell->title->setText("Regional sales overview " + std::to_string(indexPath.row()));
        return cell;
    }

    // One icon per screen, set on every cell, so the PNG is made once and not once per row.
    std::shared_ptr<UIImage> icon = makeIcon();
    std::shared_ptr<UITableView> table;
};

void DrawTableScreenFrame(benchmark::State& state) {
    TestEnvironment environment(DeviceProfile::phone());
    auto screen = std::make_shared<ListScreen>();
    screen->setTitle("Folders");
    auto navigation = std::make_shared<UINavigationController>(screen);
    auto window = std::make_shared<UIWindow>();
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    // Layout is done before the timed loop, so each iteration measures clearing and drawing only.
    window->layoutIfNeeded();
    if (!screen->icon) {
        state.SkipWithError("the icon could not be made");
        return;
    }

    CGFloat scale = DeviceProfile::current().scale;
    // The picture is made once at pixel size and reused by every iteration.
    Snapshot frame(window->bounds().size, scale);
    cairo_t* context = cairo_create(frame.surface());
    // Views draw in points, and the scale maps each point to scale pixels.
    cairo_scale(context, scale, scale);
    for (auto _ : state) {
        // Clearing to transparent needs the CLEAR operator. save and restore put back the default
        // operator before the window is drawn.
        cairo_save(context);
        cairo_set_operator(context, CAIRO_OPERATOR_CLEAR);
        cairo_paint(context);
        cairo_restore(context);
        Renderer::drawView(context, *window);
        // Flushing makes the frame's pixels complete in the surface within the timed iteration.
        cairo_surface_flush(frame.surface());
    }
    cairo_destroy(context);
    // Reported after the loop, from the cells the table made for the visible rows.
    state.counters["rows drawn"] = static_cast<double>(screen->table->visibleCells().size());
    state.counters["scale"] = scale;
}
BENCHMARK(DrawTableScreenFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
