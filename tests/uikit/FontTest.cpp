#include "platform/uikit/drawing/TextLayout.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using namespace vantrel::uikit;

// Text measures and shows the same whatever fonts the machine offers: here the
// machine's own font configuration lists none at all. This runs alone in its
// process, as the first text it measures fixes the fonts for the process.
TEST(FontTest, TextIsSetInTheToolkitsOwnFontsWhateverTheMachineOffers) {
    vantrel::testing::TempHome home;
    auto config = home.root() / "fonts.conf";
    std::ofstream(config) << "<?xml version=\"1.0\"?><fontconfig></fontconfig>\n";
    setenv("FONTCONFIG_FILE", config.c_str(), 1);

    // The widths of Inter Regular and Semi Bold at 17 points.
    EXPECT_NEAR(TextLayout("Hello", UIFont::systemFontOfSize(17), {}).size().width, 40.6875, 1.0 / 1024);
    EXPECT_NEAR(TextLayout("Hello", UIFont::boldSystemFontOfSize(17), {}).size().width, 41.9189, 1.0 / 1024);

    // Titles in other scripts and emoji find a face, at about the text's size.
    for (const char* title : {"中文标题", "日本語のタイトル", "عنوان", "כותרת", "😀📁"}) {
        TextLayout layout(title, UIFont::systemFontOfSize(17), {});
        EXPECT_EQ(layout.missingGlyphCount(), 0) << title;
        EXPECT_GT(layout.size().width, 17) << title;
        EXPECT_LT(layout.size().height, 40) << title;
    }
}
