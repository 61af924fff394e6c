/*
 * Tests that text measurement and text drawing agree. sizeWithFont and sizeWithAttributes measure
 * wrapped and unwrapped text, and UILabel's textRectForBounds and intrinsicContentSize must match
 * those sizes. Renderer snapshots at scale 2 then check that the ink falls inside the reported
 * rectangle. The last test draws a TextLayout straight into cairo contexts, once whole and once
 * through several clips, and compares the pixels band by band.
 */
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/drawing/NSStringDrawing.h"
#include "platform/uikit/drawing/Renderer.h"
#include "platform/uikit/drawing/TextLayout.h"
#include "platform/uikit/drawing/UIFont.h"
#include "tests/uikit/DrawSupport.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using namespace vantrel::uikit;

namespace {

// The largest finite single-precision value: "no limit" for a height.
constexpr CGFloat kUnbounded = 3.4028235e38;
// Three lines at 220 points in the system font of 14 points.
const std::string kThreeLines = "Quarterly revenue by region and product line for every sales office of the company";

} // namespace

TEST(TextTest, MeasuringCountsWrappedLinesAtTheWidth) {
    UIFont font = UIFont::systemFontOfSize(14);
    // The line height must be above the point size and below 1.5 times it.
    CGFloat line = font.lineHeight();
    EXPECT_GT(line, 14);
    EXPECT_LT(line, 21);

    CGSize one = sizeWithFont("Sales", font, {220, kUnbounded});
    // "Sales" fits in 220 points, so the bounded and the unbounded measure must give the same
    // size.
    EXPECT_EQ(one.height, line);
    EXPECT_EQ(one, sizeWithAttributes("Sales", {font, {}}));

    CGSize three = sizeWithFont(kThreeLines, font, {220, kUnbounded});
    EXPECT_DOUBLE_EQ(three.height, 3 * line);
    EXPECT_LE(three.width, 220);
    CGFloat unwrapped = sizeWithAttributes(kThreeLines, {font, {}}).width;
    // An unwrapped width between two and three bound widths is consistent with the three wrapped
    // lines asserted above.
    EXPECT_GT(unwrapped, 2 * 220);
    EXPECT_LE(unwrapped, 3 * 220);

    // Only the lines that fit in the bound's height count.
    EXPECT_DOUBLE_EQ(sizeWithFont(kThreeLines, font, {220, 2.5 * line}).height, 2 * line);
    // Wrapping at a word boundary, a word wider than the line is broken.
    EXPECT_DOUBLE_EQ(sizeWithFont("Unbreakablewordthatistoolong", font, {60, kUnbounded}).height,
                     std::ceil(sizeWithAttributes("Unbreakablewordthatistoolong", {font, {}}).width / 60) * line);

    // Widths are not rounded; empty text measures nothing.
    CGFloat width = sizeWithAttributes("Dashboards", {UIFont::systemFontOfSize(13), {}}).width;
    // If this 13-point width happened to be a whole number, the check would fail even though no
    // rounding took place.
    EXPECT_NE(width, std::round(width));
    EXPECT_EQ(sizeWithAttributes("", {font, {}}), (CGSize{0, 0}));
    EXPECT_EQ(sizeWithFont("", font, {220, kUnbounded}), (CGSize{0, 0}));
}

// Each label is drawn alone at scale 2 on white; its ink must lie inside the
// rectangle it reports for its text, and that rectangle must be the measured size.
TEST(TextTest, LabelsDrawTheirTextWhereItIsMeasured) {
    UIFont font = UIFont::systemFontOfSize(14);
    CGFloat line = font.lineHeight();
    CGSize hello = sizeWithAttributes("Hello", {font, {}});
    // Each expected rectangle is centred vertically in the 100-point bounds; a line height of 17
    // would give a top of (100 - 17) / 2 = 41.5.
    struct Case {
        std::string name;
        std::string text;
        int lines;
        NSTextAlignment alignment;
        CGRect expected;  // in the label's bounds of 220 x 100
    } cases[] = {
        {"left", "Hello", 1, NSTextAlignment::Left, {0, (100 - line) / 2, hello.width, line}},
        {"centre", "Hello", 1, NSTextAlignment::Center, {(220 - hello.width) / 2, (100 - line) / 2, hello.width, line}},
        {"right", "Hello", 1, NSTextAlignment::Right, {220 - hello.width, (100 - line) / 2, hello.width, line}},
        {"wrapped", kThreeLines, 0, NSTextAlignment::Left,
         {0, (100 - 3 * line) / 2, sizeWithFont(kThreeLines, font, {220, kUnbounded}).width, 3 * line}},
        {"two of three lines", kThreeLines, 2, NSTextAlignment::Left,
         {0, (100 - 2 * line) / 2, sizeWithFont(kThreeLines, font, {220, 2 * line}).width, 2 * line}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto label = std::make_shared<UILabel>(CGRect{10, 10, 220, 100});
        label->setText(c.text);
        label->setFont(font);
        label->setNumberOfLines(c.lines);
        label->setLineBreakMode(NSLineBreakMode::ByWordWrapping);
        label->setTextAlignment(c.alignment);
        // The rectangle is taken from the label alone, before it joins any view tree.
        CGRect text = label->textRectForBounds(label->bounds());
        // Pango places lines in units of 1/1024 point.
        constexpr CGFloat unit = 1.0 / 1024;
        EXPECT_NEAR(text.minX(), c.expected.minX(), unit);
        EXPECT_NEAR(text.minY(), c.expected.minY(), unit);
        EXPECT_NEAR(text.width(), c.expected.width(), unit);
        EXPECT_NEAR(text.height(), c.expected.height(), unit);

        // The label sits at (10, 10) inside a 240 x 120 root, which leaves a white margin where
        // any stray ink would be counted as outside.
        auto root = std::make_shared<UIView>(CGRect{0, 0, 240, 120});
        root->setBackgroundColor(UIColor::whiteColor());
        root->addSubview(label);
        Snapshot snapshot = Renderer::snapshotView(*root, 2);
        CGRect ink = text.offsetBy(10, 10);
        // Antialiasing may tint the pixel that straddles an edge.
        CGRect allowed{ink.minX() - 0.5, ink.minY() - 0.5, ink.width() + 1, ink.height() + 1};
        int inside = 0;
        int outside = 0;
        int lowestDarkRow = -1;
        for (int y = 0; y < snapshot.pixelHeight(); ++y) {
            for (int x = 0; x < snapshot.pixelWidth(); ++x) {
                // Text is black on white, so a red channel below 128 marks a dark pixel; lighter
                // antialiased pixels are ignored.
                if (snapshot.pixelAt(x, y).red >= 128) {
                    continue;
                }
                // Pixel centres are mapped back to points; at scale 2, pixel 21 has its centre at
                // 10.75.
                CGPoint point{(x + 0.5) / 2, (y + 0.5) / 2};
                (allowed.contains(point) ? inside : outside) += 1;
                // Rows are scanned from the top, so this ends on the last row that holds any dark
                // pixel.
                lowestDarkRow = y;
            }
        }
        EXPECT_GT(inside, 0);
        EXPECT_EQ(outside, 0);
        // The last line is drawn: ink reaches into it.
        EXPECT_GT((lowestDarkRow + 0.5) / 2, ink.maxY() - line);
    }
}

TEST(TextTest, LabelDefaultsAndIntrinsicSize) {
    auto label = std::make_shared<UILabel>();
    EXPECT_EQ(label->font(), UIFont::systemFontOfSize(17));
    EXPECT_EQ(label->textColor(), UIColor::blackColor());
    EXPECT_EQ(label->numberOfLines(), 1);
    EXPECT_EQ(label->textAlignment(), NSTextAlignment::Left);
    EXPECT_FALSE(label->isUserInteractionEnabled());
    // With no text, the label asks for no space at all.
    EXPECT_EQ(label->intrinsicContentSize(), (CGSize{0, 0}));

    UIFont font = UIFont::systemFontOfSize(14);
    CGFloat line = font.lineHeight();
    label->setFont(font);
    label->setText(kThreeLines);
    label->setLineBreakMode(NSLineBreakMode::ByWordWrapping);
    // The 40-point height is less than three lines; the cases below show that it does not cap the
    // intrinsic height, while the 220-point width sets where lines wrap.
    label->setFrame({0, 0, 220, 40});
    CGSize unwrapped = sizeWithAttributes(kThreeLines, {font, {}});
    struct Case {
        int lines;
        CGSize expected;
    } cases[] = {
        // One line is never wrapped; more are wrapped at the label's width.
        {1, {std::ceil(unwrapped.width), std::ceil(line)}},
        {2, {std::ceil(sizeWithFont(kThreeLines, font, {220, 2 * line}).width), std::ceil(2 * line)}},
        {0, {std::ceil(sizeWithFont(kThreeLines, font, {220, kUnbounded}).width), std::ceil(3 * line)}},
        {5, {std::ceil(sizeWithFont(kThreeLines, font, {220, kUnbounded}).width), std::ceil(3 * line)}},
    };
    for (const auto& c : cases) {
        label->setNumberOfLines(c.lines);
        // Sizes are rounded up to whole points; asking for 5 lines still gives 3, because the text
        // only needs 3.
        EXPECT_EQ(label->intrinsicContentSize(), c.expected) << c.lines << " lines";
    }
}

TEST(TextTest, AttributedTextOverridesFontAndColour) {
    auto label = std::make_shared<UILabel>(CGRect{0, 0, 100, 40});
    label->setText("plain");
    UIFont big = UIFont::systemFontOfSize(30);
    // The attributed string replaces "plain", and its font sets the width.
    label->setAttributedText(std::make_shared<NSAttributedString>("Wide", TextAttributes{big, UIColor::redColor()}));
    EXPECT_EQ(label->intrinsicContentSize().width, std::ceil(sizeWithAttributes("Wide", {big, {}}).width));

    Snapshot snapshot = Renderer::snapshotView(*label, 2);
    int red = 0;
    int other = 0;
    for (int y = 0; y < snapshot.pixelHeight(); ++y) {
        for (int x = 0; x < snapshot.pixelWidth(); ++x) {
            auto pixel = snapshot.pixelAt(x, y);
            // The label has no background, so only fully opaque pixels are counted;
            // semi-transparent edge pixels would mix colours.
            if (pixel.alpha == 255) {
                (pixel.red == 255 && pixel.green == 0 && pixel.blue == 0 ? red : other) += 1;
            }
        }
    }
    EXPECT_GT(red, 0);
    EXPECT_EQ(other, 0);
}

// A text of many lines drawn through a clip shows there what it shows drawn
// whole, lines cut by the clip's edges included.
TEST(TextTest, ATextDrawsTheLinesItsClipShows) {
    constexpr CGFloat kScale = 2;
    std::string text;
    for (int line = 0; line < 40; ++line) {
        text += "Quarterly revenue of region " + std::to_string(line) + " ";
    }
    TextLayout::Options options;
    options.width = 120;
    TextLayout layout(text, UIFont::systemFontOfSize(14), options);
    // More than 20 lines are needed so that every clip band below falls on text.
    ASSERT_GT(layout.lineCount(), 20);
    // The 10 extra points give a 5-point margin above and below, matching the draw origin {5, 5}.
    const CGSize size{130, layout.size().height + 10};

    Snapshot whole(size, kScale);
    cairo_t* context = cairo_create(whole.surface());
    cairo_scale(context, kScale, kScale);
    layout.draw(context, {5, 5}, UIColor::blackColor());
    cairo_destroy(context);

    // Fractional tops such as 7.5 and 233.3 put the clip edges through lines and through pixel
    // rows.
    for (CGFloat top : {0.0, 7.5, 100.0, 233.3, size.height - 12}) {
        SCOPED_TRACE(top);
        const CGRect clip{0, top, size.width, 30};
        Snapshot clipped(size, kScale);
        cairo_t* clippedContext = cairo_create(clipped.surface());
        cairo_scale(clippedContext, kScale, kScale);
        cairo_rectangle(clippedContext, clip.minX(), clip.minY(), clip.width(), clip.height());
        cairo_clip(clippedContext);
        layout.draw(clippedContext, {5, 5}, UIColor::blackColor());
        cairo_destroy(clippedContext);
        int inked = 0;
        // The first row is rounded up to skip a pixel row that the clip covers only in part; a top
        // of 233.3 is row 466.6, so the scan starts at 467.
        for (int y = static_cast<int>(std::ceil(clip.minY() * kScale)); y < static_cast<int>(clip.maxY() * kScale);
             ++y) {
            for (int x = 0; x < clipped.pixelWidth(); ++x) {
                ASSERT_EQ(clipped.pixelAt(x, y), whole.pixelAt(x, y)) << x << ", " << y;
                inked += whole.pixelAt(x, y).alpha > 0;
            }
        }
        // A band that drew no ink at all would match the whole drawing trivially, so some ink is
        // required.
        EXPECT_GT(inked, 0);
    }
}
