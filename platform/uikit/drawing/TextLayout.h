#pragma once

#include "platform/uikit/CGGeometry.h"
#include "platform/uikit/drawing/NSParagraphStyle.h"
#include "platform/uikit/drawing/UIColor.h"
#include "platform/uikit/drawing/UIFont.h"

#include <cairo.h>
#include <pango/pango.h>

#include <limits>
#include <memory>
#include <string_view>
#include <vector>

namespace vantrel::uikit {

// Text laid out in lines with Pango: the one piece of code through which every
// text is both measured and drawn, so a measured size is where the text is
// drawn. Lines and glyph positions are computed once, in points, independent
// of the pixel scale of any surface the text is later drawn on. Main thread.
class TextLayout {
public:
    struct Options {
        // The width of the box the text is laid out in; 0 for none. Wrapping
        // and truncating modes break lines at it, and alignment places the
        // lines within it.
        CGFloat width = 0;
        // Lines below this height are not shown (the first always is).
        CGFloat maxHeight = std::numeric_limits<CGFloat>::infinity();
        // At most this many lines; 0 for as many as the text needs.
        int numberOfLines = 0;
        NSLineBreakMode lineBreakMode = NSLineBreakMode::ByWordWrapping;
        NSTextAlignment alignment = NSTextAlignment::Left;

        friend bool operator==(const Options&, const Options&) = default;
    };

    TextLayout(std::string_view text, const UIFont& font, const Options& options);
    // Builds the font configuration and the layouts' context on a worker
    // thread and opens the system font there: reading the caches of every
    // font, fontconfig's own start and the first font's loading are what the
    // first text laid out otherwise waits for. For a program's start, to
    // overlap the window's. Any thread.
    static void prepareFonts();
    // The same layout, shared with the last ones asked for: a long text
    // measured again and again (a row's height at each question, a label
    // each layout pass) is broken into lines once.
    static std::shared_ptr<const TextLayout> shared(std::string_view text, const UIFont& font, const Options& options);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // The rectangle the shown lines take, from the top left of the box; empty
    // for empty text.
    CGRect textRect() const { return textRect_; }
    CGSize size() const { return textRect_.size; }
    int lineCount() const { return static_cast<int>(lines_.size()); }
    // Characters that no font of the toolkit has a glyph for: drawn as boxes.
    int missingGlyphCount() const { return layout_ ? pango_layout_get_unknown_glyphs_count(layout_) : 0; }

    // The byte offsets of the text where an insertion point may stand: the
    // ends and the boundaries between characters as a reader sees them, so
    // that an accented letter made of two code points is crossed and deleted
    // as one.
    static std::vector<std::size_t> insertionStops(std::string_view text);

    // Draws the shown lines with the box's top left at the origin; lines
    // outside the context's clip cost nothing.
    void draw(cairo_t* context, CGPoint origin, const UIColor& color) const;

private:
    struct Line {
        PangoLayoutLine* line;
        CGFloat x;         // left edge of the line's glyph origin, in the box
        CGFloat baseline;  // from the top of the box
        CGFloat top;       // of its line box, from the top of the box
        CGFloat bottom;
    };

    PangoLayout* layout_ = nullptr;
    std::vector<Line> lines_;
    CGRect textRect_;
};

} // namespace vantrel::uikit
