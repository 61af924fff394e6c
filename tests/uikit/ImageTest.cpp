/*
 * Tests finding images by name in the resource folder chosen by `VANTREL_RESOURCES`, decoding them
 * ahead through `preload` and `Renderer::prepareToDraw`, and deriving variants with other
 * rendering modes or insets. It also tests how `UIImageView` places and draws pictures by content
 * mode, insets, tint and alpha. The drawing tests build a small tree on a white root and snapshot
 * it at scale 2 through `drawImageView` or `Renderer::snapshotView`. They sample pixels in points
 * with `pixelIs` and its tolerance. Tests that make a `TempBundle` read only their own folder
 * until it goes out of scope; the others read the shipped bundle that holds `test-square`.
 */
#include "platform/foundation/DiagnosticLog.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/drawing/Renderer.h"
#include "platform/uikit/drawing/UIImage.h"
#include "tests/uikit/DrawSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace vantrel::uikit;

namespace {

const UIColor kWhite = UIColor::whiteColor();
const UIColor kRed = UIColor::redColor();
// Pure green, the colour of the PNGs these tests write with `addPng(..., 0, 1, 0)`.
const UIColor kGreen = UIColor::colorWithRed(0, 1, 0, 1);
// The green of resources/test-square.svg.
const UIColor kSquareGreen = UIColor::colorWithRed(0, 160.0 / 255, 0, 1);

// An image view on a white field, drawn at scale 2.
Snapshot drawImageView(const std::shared_ptr<UIImageView>& imageView, CGSize field) {
    // The root is exactly the field's size and white, so any sampled point the picture does not
    // cover reads white.
    auto root = std::make_shared<UIView>(CGRect{{0, 0}, field});
    root->setBackgroundColor(kWhite);
    root->addSubview(imageView);
    return Renderer::snapshotView(*root, 2);
}

} // namespace

TEST(ImageTest, BundleImagesAreFoundByNameAndAbsentOnesAreNone) {
    TempBundle bundle;
    bundle.addPng("wide.png", 40, 20, 0, 1, 0);
    bundle.addFile("broken.png", "not a picture");
    EXPECT_EQ(UIImage::imageNamed("test-square"), nullptr) << "the configured bundle replaces the shipped one";

    // Without VANTREL_RESOURCES the source tree's bundle is used.
    unsetenv("VANTREL_RESOURCES");
    auto shipped = UIImage::imageNamed("test-square");
    ASSERT_NE(shipped, nullptr);
    EXPECT_EQ(shipped->size(), (CGSize{20, 20}));
    EXPECT_EQ(shipped->name(), "test-square");
    // Points the lookup back at the test's own folder for the rest of the test.
    setenv("VANTREL_RESOURCES", bundle.directory().c_str(), 1);

    ASSERT_NE(UIImage::imageNamed("wide"), nullptr);
    EXPECT_EQ(UIImage::imageNamed("wide")->size(), (CGSize{40, 20}));
    // A name given with its extension finds the same file.
    EXPECT_NE(UIImage::imageNamed("wide.png"), nullptr);
    std::vector<std::string> diagnostics;
    // `setSink` returns the previous sink, which is put back before the assertions so a failure
    // cannot leave the capture in place.
    auto savedSink = vantrel::foundation::DiagnosticLog::setSink(
        [&](std::string_view line) { diagnostics.emplace_back(line); });
    // The bundle lives at `home/bundle`, so `../bundle/wide` names the same `wide.png` through its
    // parent, yet it is still refused, as are absolute paths and the empty name.
    for (std::string absent : {"missing", "", "broken", "../bundle/wide", "/etc/passwd"}) {
        EXPECT_EQ(UIImage::imageNamed(absent), nullptr) << absent;
    }
    vantrel::foundation::DiagnosticLog::setSink(savedSink);
    // Only the picture that is there but unreadable is worth a line.
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_NE(diagnostics[0].find("broken.png"), std::string::npos);
    // A picture that goes away is not found any more, even while in use.
    auto kept = UIImage::imageNamed("wide");
    // Deleting the file makes the next lookup by name fail. The image already held keeps its size,
    // so what was loaded stays usable.
    std::filesystem::remove(bundle.directory() / "wide.png");
    EXPECT_EQ(UIImage::imageNamed("wide"), nullptr);
    EXPECT_EQ(kept->size(), (CGSize{40, 20}));
}

TEST(ImageTest, PicturesReadAheadAreTheOnesImageNamedGives) {
    TempBundle bundle;
    bundle.addPng("wide.png", 40, 20, 0, 1, 0);
    bundle.addFile("square.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20">
  <rect width="20" height="20" fill="#ff0000"/>
</svg>)");
    bundle.addFile("broken.svg", "not a picture");
    std::vector<std::string> diagnostics;
    auto savedSink = vantrel::foundation::DiagnosticLog::setSink(
        [&](std::string_view line) { diagnostics.emplace_back(line); });
    // The list mixes a PNG, an SVG named with its extension, an unreadable file, an absent one and
    // a path leaving the folder. Failures must not stop the rest from loading.
    UIImage::preload({"wide", "square.svg", "broken", "missing", "../bundle/wide"});

    const struct {
        std::string name;
        std::optional<CGSize> size;
    } cases[] = {
        {"wide", CGSize{40, 20}}, {"square.svg", CGSize{20, 20}}, {"broken", std::nullopt},
        {"missing", std::nullopt}, {"../bundle/wide", std::nullopt},
    };
    for (const auto& expected : cases) {
        auto image = UIImage::imageNamed(expected.name);
        ASSERT_EQ(image != nullptr, expected.size.has_value()) << expected.name;
        if (image) {
            EXPECT_EQ(image->size(), *expected.size) << expected.name;
            // The name reported is the string that was asked for, extension included, as in
            // `square.svg`.
            EXPECT_EQ(image->name(), expected.name);
        }
    }
    vantrel::foundation::DiagnosticLog::setSink(savedSink);
    // The broken picture was decoded once, ahead, not again when asked for.
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_NE(diagnostics[0].find("broken.svg"), std::string::npos);

    // A vector picture decoded on the worker draws on the main thread.
    auto imageView = std::make_shared<UIImageView>(CGRect{0, 0, 20, 20});
    // `square` without its extension finds `square.svg`; its red fill covers the whole 20 × 20
    // view, so the centre (10, 10) must be red.
    imageView->setImage(UIImage::imageNamed("square"));
    EXPECT_TRUE(pixelIs(drawImageView(imageView, {20, 20}).pixelAtPoint({10, 10}), kRed));
}

// Pictures made ahead on a worker for a view's first frame are the ones a draw
// makes on the spot: the same pixels, wherever the content mode and insets put
// the picture, and a draw at another size than prepared still draws right.
TEST(ImageTest, APicturePreparedAheadDrawsAsOneDrawnOnTheSpot) {
    TempBundle bundle;
    // The stroked ellipse gives antialiased edges on two colours, so any difference in scaling or
    // placement shows up in the exact comparison below.
    const std::string disc = R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="20">
  <ellipse cx="15" cy="10" rx="14" ry="9" fill="#2060c0" stroke="#c02020" stroke-width="1.5"/>
</svg>)";
    const struct {
        const char* label;
        UIViewContentMode mode;
        UIEdgeInsets insets;
        CGSize preparedField;
    } cases[] = {
        {"stretched", UIViewContentMode::ScaleToFill, {}, {37, 23}},
        {"filled", UIViewContentMode::ScaleAspectFill, {}, {37, 23}},
        {"inset", UIViewContentMode::ScaleAspectFit, {-3, -2, -3, -2}, {37, 23}},
        {"prepared at another size", UIViewContentMode::ScaleToFill, {}, {41, 29}},
    };
    int file = 0;
    for (const auto& test : cases) {
        // Each case uses two freshly named files with the same contents. The on-the-spot draw then
        // cannot reuse the picture prepared ahead, and no case reuses one from an earlier case.
        const std::string ahead = "ahead" + std::to_string(file) + ".svg";
        const std::string spot = "spot" + std::to_string(file++) + ".svg";
        bundle.addFile(ahead, disc);
        bundle.addFile(spot, disc);
        auto draw = [&](const std::string& name, bool prepared) {
            auto imageView = std::make_shared<UIImageView>(CGRect{{3, 2}, {37, 23}});
            imageView->setContentMode(test.mode);
            imageView->setImage(UIImage::imageNamed(name)->imageWithAlignmentRectInsets(test.insets));
            auto root = std::make_shared<UIView>(CGRect{0, 0, 44, 28});
            root->setBackgroundColor(kWhite);
            root->addSubview(imageView);
            if (prepared) {
                // The frame is set to the prepared size only while preparing, then restored to 37
                // × 23 for the snapshot. Only the last case prepares at a different size (41 × 29)
                // from the one it draws.
                imageView->setFrame({{3, 2}, test.preparedField});
                Renderer::prepareToDraw(*root, 2);
                // Asked again while being made: still one picture.
                Renderer::prepareToDraw(*root, 2);
                imageView->setFrame({{3, 2}, {37, 23}});
            }
            return Renderer::snapshotView(*root, 2);
        };
        const Snapshot expected = draw(spot, false);
        const Snapshot drawn = draw(ahead, true);
        int differing = 0;
        for (int y = 0; y < expected.pixelHeight(); ++y) {
            for (int x = 0; x < expected.pixelWidth(); ++x) {
                // Pixels are compared for exact equality, with no tolerance.
                differing += drawn.pixelAt(x, y) == expected.pixelAt(x, y) ? 0 : 1;
            }
        }
        EXPECT_EQ(differing, 0) << test.label;
        // (21, 13) is near the centre of the view, which spans 3...40 × 2...25, inside the
        // ellipse's `#2060c0` fill in every case.
        EXPECT_TRUE(pixelIs(drawn.pixelAtPoint({21, 13}), 0x20, 0x60, 0xc0)) << test.label;
    }
}

TEST(ImageTest, VariantsKeepThePictureAndTheEmptyImageDrawsNothing) {
    auto original = UIImage::imageNamed("test-square");
    ASSERT_NE(original, nullptr);
    // Each variant is made from the one before, so `inset` should carry both the template mode and
    // the insets.
    auto templated = original->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate);
    auto inset = templated->imageWithAlignmentRectInsets({-5, -5, -5, -5});
    EXPECT_EQ(original->renderingMode(), UIImageRenderingMode::Automatic);
    EXPECT_EQ(inset->renderingMode(), UIImageRenderingMode::AlwaysTemplate);
    EXPECT_EQ(inset->alignmentRectInsets(), (UIEdgeInsets{-5, -5, -5, -5}));
    EXPECT_EQ(inset->size(), original->size());
    EXPECT_EQ(inset->name(), "test-square");
    // Two lookups of the same name compare equal, but a different rendering mode makes them
    // unequal.
    EXPECT_TRUE(original->isEqual(*UIImage::imageNamed("test-square")));
    EXPECT_FALSE(original->isEqual(*templated));

    auto empty = std::make_shared<UIImage>();
    EXPECT_EQ(empty->size(), (CGSize{0, 0}));
    // A default-made image has zero size; drawing it leaves the white field untouched.
    Snapshot snapshot = drawImageView(std::make_shared<UIImageView>(empty), {10, 10});
    EXPECT_TRUE(pixelIs(snapshot.pixelAtPoint({1, 1}), kWhite));
}

// The shipped test square: a 10-point green square in the middle of a
// transparent 20-point field. Drawn into a 40-point view it covers 10...30.
TEST(ImageTest, TemplateImagesAreDrawnAsAMaskInTheTint) {
    auto square = UIImage::imageNamed("test-square");
    ASSERT_NE(square, nullptr);
    struct Case {
        UIImageRenderingMode mode;
        UIColor inside;
    } cases[] = {
        {UIImageRenderingMode::Automatic, kSquareGreen},
        {UIImageRenderingMode::AlwaysOriginal, kSquareGreen},
        {UIImageRenderingMode::AlwaysTemplate, kRed},
    };
    for (const auto& c : cases) {
        auto imageView = std::make_shared<UIImageView>(CGRect{0, 0, 40, 40});
        imageView->setImage(square->imageWithRenderingMode(c.mode));
        // The tint comes from an ancestor.
        auto holder = std::make_shared<UIView>(CGRect{0, 0, 40, 40});
        // The tint is set on the holder, not on the image view, so the template case passes only
        // if the tint is inherited. `Automatic` still draws the original green here.
        holder->setTintColor(kRed);
        holder->addSubview(imageView);
        auto root = std::make_shared<UIView>(CGRect{0, 0, 40, 40});
        root->setBackgroundColor(kWhite);
        root->addSubview(holder);
        Snapshot snapshot = Renderer::snapshotView(*root, 2);
        EXPECT_TRUE(pixelIs(snapshot.pixelAtPoint({20, 20}), c.inside)) << static_cast<int>(c.mode);
        // (5, 5) lies in the transparent border of the picture, so it shows the white root in
        // every mode.
        EXPECT_TRUE(pixelIs(snapshot.pixelAtPoint({5, 5}), kWhite)) << static_cast<int>(c.mode);
    }

    // Insets of -5 keep the picture 5 points inside the rectangle it is given:
    // its square then covers 12.5...27.5 of the 40 points.
    auto imageView = std::make_shared<UIImageView>(CGRect{0, 0, 40, 40});
    // The picture is drawn into 5...35, so its 20 points become 30, a scale of 1.5. The square's
    // 5...15 then maps to 12.5...27.5, which is why 11 samples white and 13 samples green.
    imageView->setImage(square->imageWithAlignmentRectInsets({-5, -5, -5, -5}));
    Snapshot snapshot = drawImageView(imageView, {40, 40});
    EXPECT_TRUE(pixelIs(snapshot.pixelAtPoint({20, 20}), kSquareGreen));
    EXPECT_TRUE(pixelIs(snapshot.pixelAtPoint({11, 20}), kWhite));
    EXPECT_TRUE(pixelIs(snapshot.pixelAtPoint({13, 20}), kSquareGreen));
}

TEST(ImageTest, ContentModePlacesTheImage) {
    CGRect bounds{0, 0, 40, 40};
    CGSize wide{40, 20};
    struct Case {
        UIViewContentMode mode;
        CGRect expected;
    } cases[] = {
        {UIViewContentMode::ScaleToFill, {0, 0, 40, 40}},
        {UIViewContentMode::ScaleAspectFit, {0, 10, 40, 20}},
        {UIViewContentMode::ScaleAspectFill, {-20, 0, 80, 40}},
        {UIViewContentMode::Center, {0, 10, 40, 20}},
        {UIViewContentMode::TopLeft, {0, 0, 40, 20}},
        {UIViewContentMode::BottomRight, {0, 20, 40, 20}},
    };
    for (const auto& c : cases) {
        // Both rectangles are shifted by (5, 5) to check that placement follows the bounds origin.
        // Fit scales the 40 × 20 picture by 1 and centres it at y 10; fill scales it by 2 to 80 ×
        // 40, centred at x −20; bottom-right puts it at (40 − 40, 40 − 20).
        EXPECT_EQ(contentRectForMode(c.mode, wide, bounds.offsetBy(5, 5)), c.expected.offsetBy(5, 5))
            << static_cast<int>(c.mode);
    }

    // Drawn: a wide green picture in a square view.
    TempBundle bundle;
    bundle.addPng("wide.png", 40, 20, 0, 1, 0);
    auto draw = [](UIViewContentMode mode, bool clips) {
        auto imageView = std::make_shared<UIImageView>(CGRect{20, 0, 40, 40});
        imageView->setImage(UIImage::imageNamed("wide"));
        imageView->setContentMode(mode);
        imageView->setClipsToBounds(clips);
        // The view covers x 20...60 of the 80-point field, so the white strips on either side show
        // whether the picture spills.
        return drawImageView(imageView, {80, 40});
    };
    Snapshot fit = draw(UIViewContentMode::ScaleAspectFit, false);
    EXPECT_TRUE(pixelIs(fit.pixelAtPoint({40, 5}), kWhite));
    EXPECT_TRUE(pixelIs(fit.pixelAtPoint({40, 20}), kGreen));
    EXPECT_TRUE(pixelIs(fit.pixelAtPoint({10, 20}), kWhite));

    // Aspect-fill covers the view and spills over its sides unless it clips.
    Snapshot fill = draw(UIViewContentMode::ScaleAspectFill, false);
    // Aspect-fill draws 80 × 40 from x 0 to 80 of the field, so (10, 20), outside the view, turns
    // green unless the view clips.
    EXPECT_TRUE(pixelIs(fill.pixelAtPoint({40, 5}), kGreen));
    EXPECT_TRUE(pixelIs(fill.pixelAtPoint({10, 20}), kGreen));
    Snapshot clipped = draw(UIViewContentMode::ScaleAspectFill, true);
    EXPECT_TRUE(pixelIs(clipped.pixelAtPoint({40, 5}), kGreen));
    EXPECT_TRUE(pixelIs(clipped.pixelAtPoint({10, 20}), kWhite));
}

TEST(ImageTest, ImageViewDefaults) {
    auto imageView = std::make_shared<UIImageView>(CGRect{0, 0, 10, 10});
    EXPECT_EQ(imageView->frame(), (CGRect{0, 0, 10, 10}));
    // A new image view ignores touches and has no intrinsic size until it holds an image.
    EXPECT_FALSE(imageView->isUserInteractionEnabled());
    EXPECT_EQ(imageView->intrinsicContentSize(),
              (CGSize{UIView::UIViewNoIntrinsicMetric, UIView::UIViewNoIntrinsicMetric}));
    imageView->setImage(UIImage::imageNamed("test-square"));
    EXPECT_EQ(imageView->intrinsicContentSize(), (CGSize{20, 20}));
    // Made with an image, the view takes the image's size as its frame.
    EXPECT_EQ(std::make_shared<UIImageView>(UIImage::imageNamed("test-square"))->frame(), (CGRect{0, 0, 20, 20}));
}

// A drawing whose shapes reach past its canvas shows only within the
// rectangle it is drawn in.
// Pictures are kept drawn at the size they were shown: each later frame, at
// another size or opacity, must still look as the picture does there.
TEST(ImageTest, APictureDrawnAgainFollowsItsSizeAndOpacity) {
    auto square = UIImage::imageNamed("test-square");
    ASSERT_NE(square, nullptr);
    for (auto mode : {UIImageRenderingMode::Automatic, UIImageRenderingMode::AlwaysTemplate}) {
        const UIColor inside = mode == UIImageRenderingMode::Automatic ? kSquareGreen : kRed;
        auto imageView = std::make_shared<UIImageView>(CGRect{0, 0, 40, 40});
        imageView->setImage(square->imageWithRenderingMode(mode));
        imageView->setTintColor(kRed);
        Snapshot first = drawImageView(imageView, {80, 80});
        Snapshot again = drawImageView(imageView, {80, 80});
        // The samples sit on either side of the square's edges at 10 and 30. A second draw of the
        // kept picture must match the first exactly there.
        for (CGPoint point : {CGPoint{9, 20}, CGPoint{11, 20}, CGPoint{20, 20}, CGPoint{29, 29}, CGPoint{31, 31}}) {
            EXPECT_EQ(first.pixelAtPoint(point), again.pixelAtPoint(point)) << point.x << ", " << point.y;
        }

        // Twice the size, then back: the square covers 20...60, then 10...30.
        imageView->setFrame({0, 0, 80, 80});
        Snapshot larger = drawImageView(imageView, {80, 80});
        EXPECT_TRUE(pixelIs(larger.pixelAtPoint({19, 40}), kWhite));
        EXPECT_TRUE(pixelIs(larger.pixelAtPoint({21, 40}), inside));
        EXPECT_TRUE(pixelIs(larger.pixelAtPoint({59, 40}), inside));
        EXPECT_TRUE(pixelIs(larger.pixelAtPoint({61, 40}), kWhite));
        imageView->setFrame({0, 0, 40, 40});
        // (29, 20) is inside the 40-point square's 10...30 but would be white if the 80-point
        // picture were reused, since its square starts at 20...60 scaled to that size.
        EXPECT_TRUE(pixelIs(drawImageView(imageView, {80, 80}).pixelAtPoint({29, 20}), inside));

        // Half transparent, with no subviews of its own: half the colour on white.
        imageView->setAlpha(0.5);
        Snapshot faded = drawImageView(imageView, {80, 80});
        // Half the colour over white is (1 + c) × 255 / 2, rounded. The test square's green then
        // samples as (128, 208, 128), and red as (255, 128, 128).
        auto onWhite = [](CGFloat channel) { return static_cast<int>((1 + channel) * 255 / 2 + 0.5); };
        EXPECT_TRUE(pixelIs(faded.pixelAtPoint({20, 20}), onWhite(inside.red()), onWhite(inside.green()),
                            onWhite(inside.blue())));
        EXPECT_TRUE(pixelIs(faded.pixelAtPoint({5, 5}), kWhite));
    }
}

TEST(ImageTest, ADrawingKeepsToItsRectangle) {
    TempBundle bundle;
    // The rectangle spans −20...40 of a 20-point canvas. Drawn into 20...40 of the field, it would
    // reach 0...60 if nothing clipped it, covering all three outside samples.
    bundle.addFile("spill.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20">
  <rect x="-20" y="-20" width="60" height="60" fill="#ff0000"/>
</svg>)");
    auto imageView = std::make_shared<UIImageView>(CGRect{20, 20, 20, 20});
    imageView->setImage(UIImage::imageNamed("spill"));
    ASSERT_NE(imageView->image(), nullptr);
    Snapshot drawn = drawImageView(imageView, {60, 60});
    EXPECT_TRUE(pixelIs(drawn.pixelAtPoint({30, 30}), kRed));
    for (CGPoint outside : {CGPoint{10, 10}, CGPoint{50, 30}, CGPoint{30, 15}}) {
        EXPECT_TRUE(pixelIs(drawn.pixelAtPoint(outside), kWhite)) << outside.x << ", " << outside.y;
    }
}
