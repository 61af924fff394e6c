#include "platform/uikit/drawing/TextLayout.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cmath>
#include <future>
#include <string>

namespace vantrel::uikit {
namespace {

CGFloat fromPango(int units) {
    return static_cast<CGFloat>(units) / PANGO_SCALE;
}

int toPango(CGFloat points) {
    return static_cast<int>(std::lround(points * PANGO_SCALE));
}

void setFont(PangoLayout* layout, const UIFont& font) {
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, font.familyName().c_str());
    pango_font_description_set_absolute_size(description, font.pointSize() * PANGO_SCALE);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
}

// The fonts text is set in, the same on every machine: Inter (the system
// font) and, for the scripts and emoji it lacks, the Noto fonts, from their
// Debian packages, and nothing else installed here, so that what text
// measures does not depend on the machine. After Inter come the sans faces
// of the scripts Inter lacks; the rest (CJK) goes by the text's language.
// Bitmap emoji are scaled to the text's size; the system's font caches serve.
constexpr const char* kFontDirectories[] = {
    "/usr/share/fonts/opentype/inter",
    "/usr/share/fonts/truetype/noto",
    "/usr/share/fonts/opentype/noto",
};
constexpr const char* kFallbackFamilies[] = {"Noto Sans", "Noto Sans Arabic", "Noto Sans Hebrew", "Noto Color Emoji"};
constexpr const char* kBitmapScaling = "/usr/share/fontconfig/conf.avail/10-scale-bitmap-fonts.conf";

FcConfig* fontConfiguration() {
    std::string xml = "<?xml version=\"1.0\"?><fontconfig>";
    for (const char* directory : kFontDirectories) {
        xml += std::string("<dir>") + directory + "</dir>";
    }
    xml += "<match target=\"pattern\"><edit name=\"family\" mode=\"append_last\">";
    for (const char* family : kFallbackFamilies) {
        xml += std::string("<string>") + family + "</string>";
    }
    xml += "</edit></match>";
    xml += std::string("<include ignore_missing=\"yes\">") + kBitmapScaling + "</include>";
    xml += "<cachedir>/var/cache/fontconfig</cachedir><cachedir prefix=\"xdg\">fontconfig</cachedir></fontconfig>";
    FcConfig* config = FcConfigCreate();
    FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.c_str()), FcTrue);
    FcConfigBuildFonts(config);
    return config;
}

// One context for every layout, whatever it is drawn on. Hinting and glyph
// rounding are off, so that positions do not depend on the pixel scale and a
// layout drawn at scale 2 matches the one measured at scale 1.
PangoContext* makeLayoutContext() {
    PangoFontMap* fontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    // The font map takes a reference of its own; the built one is no longer needed.
    FcConfig* fonts = fontConfiguration();
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap), fonts);
    FcConfigDestroy(fonts);
    PangoContext* context = pango_font_map_create_context(fontMap);
    g_object_unref(fontMap);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);
    // A first text in the system font: the font map waits for fontconfig's
    // own start, then finds, opens and shapes with the font, all of which the
    // first label would otherwise wait for.
    PangoLayout* first = pango_layout_new(context);
    setFont(first, UIFont::systemFontOfSize(17));
    pango_layout_set_text(first, "Ag", -1);
    pango_layout_get_size(first, nullptr, nullptr);
    g_object_unref(first);
    return context;
}

// Built once, on a worker from the first ask on, and used on the main thread
// only once built: a font map is not for two threads at once.
std::shared_future<PangoContext*>& preparedContext() {
    static std::shared_future<PangoContext*> context = std::async(std::launch::async, makeLayoutContext).share();
    return context;
}

PangoContext* layoutContext() {
    return preparedContext().get();
}

PangoAlignment pangoAlignment(NSTextAlignment alignment) {
    switch (alignment) {
    case NSTextAlignment::Center:
        return PANGO_ALIGN_CENTER;
    case NSTextAlignment::Right:
        return PANGO_ALIGN_RIGHT;
    case NSTextAlignment::Left:
        break;
    }
    return PANGO_ALIGN_LEFT;
}

PangoEllipsizeMode pangoEllipsis(NSLineBreakMode mode) {
    switch (mode) {
    case NSLineBreakMode::ByTruncatingHead:
        return PANGO_ELLIPSIZE_START;
    case NSLineBreakMode::ByTruncatingMiddle:
        return PANGO_ELLIPSIZE_MIDDLE;
    case NSLineBreakMode::ByTruncatingTail:
        return PANGO_ELLIPSIZE_END;
    default:
        return PANGO_ELLIPSIZE_NONE;
    }
}

} // namespace

void TextLayout::prepareFonts() {
    preparedContext();
}

TextLayout::TextLayout(std::string_view text, const UIFont& font, const Options& options) {
    if (text.empty()) {
        return;
    }
    layout_ = pango_layout_new(layoutContext());
    setFont(layout_, font);
    pango_layout_set_text(layout_, text.data(), static_cast<int>(text.size()));

    bool wraps = options.width > 0 && options.lineBreakMode != NSLineBreakMode::ByClipping;
    if (wraps) {
        pango_layout_set_width(layout_, toPango(options.width));
        // Word wrapping breaks a word longer than the line between characters.
        pango_layout_set_wrap(layout_, options.lineBreakMode == NSLineBreakMode::ByCharWrapping ? PANGO_WRAP_CHAR
                                                                                               : PANGO_WRAP_WORD_CHAR);
        PangoEllipsizeMode ellipsis = pangoEllipsis(options.lineBreakMode);
        if (ellipsis != PANGO_ELLIPSIZE_NONE && options.numberOfLines > 0) {
            pango_layout_set_ellipsize(layout_, ellipsis);
            pango_layout_set_height(layout_, -options.numberOfLines);
        }
    }
    pango_layout_set_alignment(layout_, pangoAlignment(options.alignment));

    PangoLayoutIter* iter = pango_layout_get_iter(layout_);
    CGFloat left = std::numeric_limits<CGFloat>::infinity();
    CGFloat right = -std::numeric_limits<CGFloat>::infinity();
    CGFloat bottom = 0;
    do {
        if (options.numberOfLines > 0 && lineCount() >= options.numberOfLines) {
            break;
        }
        PangoRectangle inLayout;
        pango_layout_iter_get_line_extents(iter, nullptr, &inLayout);
        CGFloat lineBottom = fromPango(inLayout.y + inLayout.height);
        if (!lines_.empty() && lineBottom > options.maxHeight) {
            break;
        }
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
        PangoRectangle own;
        pango_layout_line_get_extents(line, nullptr, &own);
        lines_.push_back({line, fromPango(inLayout.x - own.x), fromPango(pango_layout_iter_get_baseline(iter)),
                          fromPango(inLayout.y), lineBottom});
        bottom = lineBottom;
        // An empty line has no width to place; it only adds height.
        if (inLayout.width > 0) {
            left = std::min(left, fromPango(inLayout.x));
            right = std::max(right, fromPango(inLayout.x + inLayout.width));
        }
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);

    if (left > right) {
        left = right = 0;
    }
    textRect_ = {left, 0, right - left, bottom};

    // Without a wrapping width Pango aligns the lines against the widest one;
    // the whole block is then placed in the box here.
    if (!wraps && options.width > 0) {
        CGFloat x = 0;
        if (options.alignment == NSTextAlignment::Center) {
            x = (options.width - textRect_.width()) / 2;
        } else if (options.alignment == NSTextAlignment::Right) {
            x = options.width - textRect_.width();
        }
        for (auto& line : lines_) {
            line.x += x - left;
        }
        textRect_.origin.x = x;
    }
}

TextLayout::~TextLayout() {
    if (layout_) {
        g_object_unref(layout_);
    }
}

std::vector<std::size_t> TextLayout::insertionStops(std::string_view text) {
    std::vector<std::size_t> stops{0};
    if (text.empty()) {
        return stops;
    }
    auto characters = static_cast<std::size_t>(g_utf8_strlen(text.data(), static_cast<gssize>(text.size())));
    std::vector<PangoLogAttr> attributes(characters + 1);
    pango_get_log_attrs(text.data(), static_cast<int>(text.size()), -1, pango_language_get_default(),
                        attributes.data(), static_cast<int>(attributes.size()));
    const char* position = text.data();
    for (std::size_t index = 1; index <= characters; ++index) {
        position = g_utf8_next_char(position);
        if (attributes[index].is_cursor_position || index == characters) {
            stops.push_back(static_cast<std::size_t>(position - text.data()));
        }
    }
    return stops;
}

std::shared_ptr<const TextLayout> TextLayout::shared(std::string_view text, const UIFont& font,
                                                    const Options& options) {
    struct Kept {
        std::string text;
        UIFont font;
        Options options;
        std::shared_ptr<const TextLayout> layout;
    };
    // Enough for the rows of a screen and their labels; the last asked for first.
    constexpr std::size_t kKept = 64;
    static std::vector<Kept> kept;
    // A box of no width or less lays the text out alike.
    Options asked = options;
    asked.width = std::max<CGFloat>(asked.width, 0);
    auto found = std::find_if(kept.begin(), kept.end(), [&](const Kept& entry) {
        return entry.options == asked && entry.font == font && entry.text == text;
    });
    if (found == kept.end()) {
        if (kept.size() == kKept) {
            kept.pop_back();
        }
        kept.insert(kept.begin(),
                    {std::string(text), font, asked, std::make_shared<const TextLayout>(text, font, asked)});
        return kept.front().layout;
    }
    std::rotate(kept.begin(), found, found + 1);
    return kept.front().layout;
}

void TextLayout::draw(cairo_t* context, CGPoint origin, const UIColor& color) const {
    if (lines_.empty()) {
        return;
    }
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    cairo_clip_extents(context, &left, &top, &right, &bottom);
    // Lines go down the box in order: those above the clip are skipped
    // without a look at each. A glyph may reach a little past its line's
    // box, so a line next to the clip is still drawn.
    auto reach = [](const Line& line) { return line.bottom - line.top; };
    auto first = std::partition_point(lines_.begin(), lines_.end(), [&](const Line& line) {
        return origin.y + line.bottom + reach(line) < top;
    });
    cairo_save(context);
    color.setSource(context);
    for (auto line = first; line != lines_.end() && origin.y + line->top - reach(*line) <= bottom; ++line) {
        cairo_move_to(context, origin.x + line->x, origin.y + line->baseline);
        pango_cairo_show_layout_line(context, line->line);
    }
    cairo_restore(context);
}

} // namespace vantrel::uikit
