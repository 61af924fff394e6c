#include "platform/foundation/Error.h"
#include "platform/uikit/DeviceProfile.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/UIWindow.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/controls/UINavigationBar.h"
#include "platform/uikit/drawing/Renderer.h"
#include "platform/uikit/drawing/UIImage.h"
#include "platform/uikit/testing/TestEnvironment.h"
#include "tests/support/TempHome.h"
#include "tests/uikit/DrawSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

using namespace vantrel::uikit;

namespace {

const UIColor kWhite = UIColor::whiteColor();
const UIColor kRed = UIColor::redColor();
const UIColor kBlue = UIColor::colorWithRed(0, 0, 1, 1);
const UIColor kGreen = UIColor::colorWithRed(0, 1, 0, 1);
const UIColor kYellow = UIColor::colorWithRed(1, 1, 0, 1);

} // namespace

// One tree with each drawing rule in its own corner, drawn at scale 2 and
// sampled where each rule shows.
TEST(RendererTest, ViewTreeDrawsBackgroundsAlphaCornersClippingBordersAndOrder) {
    auto root = coloured({0, 0, 200, 100}, kWhite);

    // Group opacity: the child inside a half-transparent view blends with
    // the white behind once, not twice.
    auto faded = coloured({10, 10, 40, 40}, kRed);
    faded->setAlpha(0.5);
    faded->addSubview(coloured({10, 10, 20, 20}, kRed));
    root->addSubview(faded);

    // A circle that clips its square child.
    auto circle = coloured({60, 10, 40, 40}, kBlue);
    circle->layer().setCornerRadius(20);
    circle->setClipsToBounds(true);
    circle->addSubview(coloured({0, 0, 40, 40}, kGreen));
    root->addSubview(circle);

    // Rounded but not clipping: the background is rounded, the child is not.
    auto rounded = coloured({110, 10, 40, 40}, kBlue);
    rounded->layer().setCornerRadius(20);
    rounded->addSubview(coloured({-5, -5, 10, 10}, kGreen));
    root->addSubview(rounded);

    // A border drawn inside the bounds, above the subviews.
    auto bordered = coloured({10, 60, 80, 30}, kYellow);
    bordered->layer().setBorderWidth(4);
    bordered->layer().setBorderColor(kBlue);
    bordered->addSubview(coloured({0, 0, 80, 10}, kGreen));
    root->addSubview(bordered);

    // Order: the later sibling lies above; a hidden view draws nothing, nor do its subviews.
    root->addSubview(coloured({100, 60, 40, 30}, kRed));
    root->addSubview(coloured({120, 60, 40, 30}, kBlue));
    auto hidden = coloured({100, 60, 80, 30}, kGreen);
    hidden->addSubview(coloured({0, 0, 80, 30}, kYellow));
    hidden->setHidden(true);
    root->addSubview(hidden);

    // Bounds origin: the content of a scrolled view moves up and left.
    auto scrolled = coloured({170, 10, 20, 20}, kWhite);
    scrolled->setBounds({10, 10, 20, 20});
    scrolled->addSubview(coloured({10, 10, 10, 10}, kRed));
    root->addSubview(scrolled);

    Snapshot snapshot = Renderer::snapshotView(*root, 2);
    ASSERT_EQ(snapshot.pixelWidth(), 400);
    ASSERT_EQ(snapshot.pixelHeight(), 200);
    auto at = [&](CGFloat x, CGFloat y) { return snapshot.pixelAtPoint({x, y}); };

    EXPECT_TRUE(pixelIs(at(15, 15), 255, 128, 128));
    EXPECT_TRUE(pixelIs(at(30, 30), 255, 128, 128));

    EXPECT_TRUE(pixelIs(at(80, 30), kGreen));
    EXPECT_TRUE(pixelIs(at(62, 12), kWhite));

    EXPECT_TRUE(pixelIs(at(130, 30), kBlue));
    EXPECT_TRUE(pixelIs(at(147, 13), kWhite));
    EXPECT_TRUE(pixelIs(at(111, 11), kGreen));
    EXPECT_TRUE(pixelIs(at(106, 6), kGreen));

    EXPECT_TRUE(pixelIs(at(11, 75), kBlue));
    EXPECT_TRUE(pixelIs(at(50, 61), kBlue));
    EXPECT_TRUE(pixelIs(at(50, 66), kGreen));
    EXPECT_TRUE(pixelIs(at(50, 80), kYellow));
    EXPECT_TRUE(pixelIs(at(88.5, 80), kBlue));

    EXPECT_TRUE(pixelIs(at(110, 75), kRed));
    EXPECT_TRUE(pixelIs(at(130, 75), kBlue));
    EXPECT_TRUE(pixelIs(at(170, 75), kWhite));

    EXPECT_TRUE(pixelIs(at(172, 12), kRed));
    EXPECT_TRUE(pixelIs(at(182, 22), kWhite));
}

TEST(RendererTest, SnapshotIsSavedAsPng) {
    vantrel::testing::TempHome home;
    auto view = coloured({0, 0, 4, 3}, kRed);
    view->addSubview(coloured({2, 0, 2, 3}, kBlue));
    auto path = home.root() / "view.png";
    Renderer::snapshotView(*view, 1).writePng(path);

    cairo_surface_t* read = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(read), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(read), 4);
    EXPECT_EQ(cairo_image_surface_get_height(read), 3);
    cairo_surface_flush(read);
    auto* pixels = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(read));
    EXPECT_EQ(pixels[0], 0xffff0000u);
    EXPECT_EQ(pixels[3], 0xff0000ffu);
    cairo_surface_destroy(read);

    EXPECT_THROW(Renderer::snapshotView(*view, 1).writePng(home.root() / "missing" / "view.png"),
                 vantrel::foundation::Error);
}

TEST(RendererTest, KeyWindowIsDrawnAtTheDeviceScale) {
    {
        TestEnvironment environment(DeviceProfile::notchedPhone());
        auto window = std::make_shared<UIWindow>();
        auto root = std::make_shared<UIViewController>();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        root->view()->setBackgroundColor(kBlue);
        root->view()->addSubview(coloured({10, 10, 20, 20}, kRed));

        Snapshot snapshot = Renderer::snapshotKeyWindow();
        CGSize native = DeviceProfile::current().nativeSize();
        EXPECT_EQ(snapshot.pixelWidth(), static_cast<int>(native.width));
        EXPECT_EQ(snapshot.pixelHeight(), static_cast<int>(native.height));
        EXPECT_TRUE(pixelIs(snapshot.pixelAtPoint({20, 20}), kRed));
        EXPECT_TRUE(pixelIs(snapshot.pixelAtPoint({100, 300}), kBlue));
    }
}

TEST(RendererTest, PatternColourTilesItsPicture) {
    TempBundle bundle;
    // Four points wide: red on the left half, transparent on the right.
    bundle.addFile("stripe.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4">)"
                                 R"(<rect width="2" height="4" fill="#ff0000"/></svg>)");
    auto pattern = UIColor::colorWithPatternImage(UIImage::imageNamed("stripe"));
    EXPECT_EQ(pattern, UIColor::colorWithPatternImage(UIImage::imageNamed("stripe")));
    EXPECT_NE(pattern, UIColor::blackColor());

    // A background, and a colour a view paints itself: both tile.
    auto background = std::make_shared<UIView>();
    background->setBackgroundColor(pattern);
    auto bar = std::make_shared<UINavigationBar>();
    bar->setBarTintColor(pattern);
    for (const auto& tiled : {background, std::static_pointer_cast<UIView>(bar)}) {
        SCOPED_TRACE(tiled == background ? "background colour" : "bar tint colour");
        auto root = coloured({0, 0, 20, 4}, kBlue);
        tiled->setFrame({2, 0, 16, 4});
        root->addSubview(tiled);
        Snapshot snapshot = Renderer::snapshotView(*root, 2);
        // Tiles start at the view's own top left.
        for (CGFloat x : {3.0, 7.0, 15.0}) {
            EXPECT_TRUE(pixelIs(snapshot.pixelAtPoint({x, 2}), kRed)) << "at x = " << x;
        }
        for (CGFloat x : {5.0, 9.0, 17.0}) {
            EXPECT_TRUE(pixelIs(snapshot.pixelAtPoint({x, 2}), kBlue)) << "at x = " << x;
        }
    }
}

// Rows whose edges fall between pixels (heights of 10.25 points at scale 2,
// in a list scrolled by a fraction) meet without a seam of the background.
TEST(RendererTest, ViewsThatMeetBetweenPixelsLeaveNoSeam) {
    auto root = coloured({0, 0, 40, 60}, UIColor::blackColor());
    auto list = std::make_shared<UIView>(CGRect{0, 0, 40, 60});
    root->addSubview(list);
    for (int row = 0; row < 5; ++row) {
        list->addSubview(coloured({0, 10.25 * row, 40, 10.25}, kWhite));
    }
    for (CGFloat offset : {0.0, 0.3}) {
        list->setBounds({{0, offset}, list->bounds().size});
        Snapshot snapshot = Renderer::snapshotView(*root, 2);
        int lastRowPixel = static_cast<int>(2 * (5 * 10.25 - offset)) - 1;
        for (int y = 0; y < lastRowPixel; ++y) {
            ASSERT_TRUE(pixelIs(snapshot.pixelAt(20, y), kWhite)) << "pixel row " << y << ", offset " << offset;
        }
    }
}

// What an opaque subview covers is left undrawn; whatever shows beside it,
// or through it, still is.
TEST(RendererTest, AnOpaqueSubviewHidesOnlyWhatCannotShow) {
    auto root = coloured({0, 0, 160, 60}, kWhite);

    // A child of an unclipped view that reaches beyond it stays visible there.
    auto spilling = coloured({10, 10, 40, 40}, kRed);
    spilling->addSubview(coloured({-5, -5, 10, 10}, kGreen));
    spilling->addSubview(coloured({0, 0, 40, 40}, kBlue));
    root->addSubview(spilling);

    // A cover with rounded corners or translucent lets the view show through.
    auto rounded = coloured({60, 10, 40, 40}, kRed);
    auto roundCover = coloured({0, 0, 40, 40}, kBlue);
    roundCover->layer().setCornerRadius(20);
    rounded->addSubview(roundCover);
    root->addSubview(rounded);

    auto faded = coloured({110, 10, 40, 40}, kRed);
    auto fadedCover = coloured({0, 0, 40, 40}, kBlue);
    fadedCover->setAlpha(0.5);
    faded->addSubview(fadedCover);
    root->addSubview(faded);

    Snapshot snapshot = Renderer::snapshotView(*root, 2);
    auto at = [&](CGFloat x, CGFloat y) { return snapshot.pixelAtPoint({x, y}); };
    EXPECT_TRUE(pixelIs(at(30, 30), kBlue));
    EXPECT_TRUE(pixelIs(at(6, 6), kGreen));
    EXPECT_TRUE(pixelIs(at(80, 30), kBlue));
    EXPECT_TRUE(pixelIs(at(61, 11), kRed));
    EXPECT_TRUE(pixelIs(at(130, 30), 128, 0, 128));
}
