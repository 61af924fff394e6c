/*
 * Builds, as strings, the HTML of a demo dashboard page and of the two frames it embeds. render
 * reads the entry's path, title and meta figures, turns the figures into two SVG charts and a
 * table through the helpers above it, and puts them after a head whose inline script captures the
 * page context, fills the ctx- elements, sets the ready attribute and posts a report. renderFrame
 * builds a smaller page with the same capture and report script. Both scripts begin with
 * contextCapture, whose expression comes from contextExpression. Entry text reaches markup through
 * escapeHtml and scripts through scriptJson.
 */
#include "tools/portal-demo/DashboardPage.h"

#include "app/AppConstants.h"
#include "core/CoreConstants.h"
#include "platform/foundation/Error.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

namespace vantrel::demo {
namespace {

namespace core = vantrel::core::constants;
using nlohmann::json;

// Order matters: the page script treats members[0] as the token and shows only its length, so the
// token constant must stay first. The same list gives the ctx-<name> element ids.
constexpr std::array<std::string_view, 5> ContextMembers = {
    core::ContextTokenJson, core::ContextValue1Json, core::ContextValue2Json,
    core::ContextNumberJson, core::ContextValue3Json,
};

// Replaces the five characters that have meaning in HTML text and quoted attribute values, e.g.
// a<b & "c" becomes a&lt;b &amp; &quot;c&quot;; the reserve is only a lower bound, since entities
// grow the output.
std::string escapeHtml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

// JSON that cannot close the surrounding <script> element.
std::string scriptJson(const json& value) {
    std::string text = value.dump();
    std::string out;
    for (char c : text) {
        if (c == '<') {
            out += "\\u003c";
        } else {
            out += c;
        }
    }
    return out;
}

// Gives an empty string when the member is missing or is not a string, so a numeric title renders
// as an empty heading.
std::string textOf(const json& entry, std::string_view member) {
    auto found = entry.find(std::string(member));
    return found != entry.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The figures of a page: its numbers, a label for each and their unit.
struct Figures {
    // After figuresOf, labels holds exactly one entry per value, so the chart and table loops can
    // index both with the same i.
    std::vector<double> values;
    std::vector<std::string> labels;
    std::string unit;
};

// Non-numbers in "series" are dropped before labels are matched by position among the kept values:
// series [1,"x",3] with labels ["a","b","c"] gives values 1 and 3 labelled a and b. A missing or
// non-object meta gives empty figures.
Figures figuresOf(const json& entry) {
    Figures figures;
    auto meta = entry.find(std::string(core::EntryExtraBJson));
    if (meta == entry.end() || !meta->is_object()) {
        return figures;
    }
    if (auto series = meta->find("series"); series != meta->end() && series->is_array()) {
        for (const json& value : *series) {
            if (value.is_number()) {
                figures.values.push_back(value.get<double>());
            }
        }
    }
    const json* labels = nullptr;
    if (auto found = meta->find("labels"); found != meta->end() && found->is_array()) {
        labels = &*found;
    }
    for (std::size_t i = 0; i < figures.values.size(); ++i) {
        // A missing or non-string label becomes a 1-based "#n", so an unlabelled third value is
        // shown as "#3".
        bool labelled = labels && i < labels->size() && (*labels)[i].is_string();
        figures.labels.push_back(labelled ? (*labels)[i].get<std::string>() : "#" + std::to_string(i + 1));
    }
    if (auto unit = meta->find("unit"); unit != meta->end() && unit->is_string()) {
        figures.unit = unit->get<std::string>();
    }
    return figures;
}

// Whole numbers without decimals, others with one.
std::string number(double value) {
    char text[64];
    // The 1e-9 tolerance absorbs float noise, so a sum such as 2.0000000001 prints as "2", while
    // 2.5 prints as "2.5".
    if (std::fabs(value - std::round(value)) < 1e-9) {
        std::snprintf(text, sizeof text, "%.0f", value);
    } else {
        std::snprintf(text, sizeof text, "%.1f", value);
    }
    return text;
}

// Always one decimal, for SVG attributes only, so 36 becomes "36.0" whatever its value looks like.
std::string coordinate(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// The drawing area of both charts, in the SVG's own units.
constexpr double ChartWidth = 320;
// The plot leaves 36 units at the left for tick numbers and 24 below PlotBottom for the period
// labels, which sit at ChartHeight - 6 = 164.
constexpr double ChartHeight = 170;
constexpr double PlotLeft = 36;
constexpr double PlotRight = 312;
constexpr double PlotTop = 12;
constexpr double PlotBottom = 146;

// Maps a value linearly onto the plot, low to PlotBottom and high to PlotTop; with low 0 and high
// 10, value 5 gives 146 - 0.5 * 134 = 79.
struct Scale {
    double low;
    double high;
    double y(double value) const {
        return high == low ? PlotBottom : PlotBottom - (value - low) / (high - low) * (PlotBottom - PlotTop);
    }
};

// Both bounds start at zero, so the range always includes zero: [3,7] gives 0..7, [-5,-2] gives
// -5..0, and an empty or all-zero list gives 0..1, which keeps high above low.
Scale scaleOf(const std::vector<double>& values) {
    double low = 0;
    double high = 0;
    for (double value : values) {
        low = std::min(low, value);
        high = std::max(high, value);
    }
    return {low, high == low ? low + 1 : high};
}

// Draws grid lines with tick numbers at low, zero and high, then one period label centred in each
// slot of width step. The marks list is sorted, so unique drops the repeated zero: a 0..7 scale
// gives marks 0 and 7.
std::string axes(const Scale& scale, const std::vector<std::string>& labels, double step) {
    std::string out;
    // The scale always reaches zero, so low <= 0 <= high.
    std::vector<double> marks = {scale.low, 0.0, scale.high};
    marks.erase(std::unique(marks.begin(), marks.end()), marks.end());
    for (double value : marks) {
        std::string y = coordinate(scale.y(value));
        out += "<line class=\"grid\" x1=\"" + coordinate(PlotLeft) + "\" x2=\"" + coordinate(PlotRight) +
               "\" y1=\"" + y + "\" y2=\"" + y + "\"/>";
        // Moves the tick number's baseline 4 units below its grid line, right-aligned just left of
        // the plot.
        out += "<text class=\"tick\" x=\"" + coordinate(PlotLeft - 4) + "\" y=\"" + coordinate(scale.y(value) + 4) +
               "\" text-anchor=\"end\">" + number(value) + "</text>";
    }
    for (std::size_t i = 0; i < labels.size(); ++i) {
        out += "<text class=\"tick\" x=\"" + coordinate(PlotLeft + step * (static_cast<double>(i) + 0.5)) +
               "\" y=\"" + coordinate(ChartHeight - 6) + "\" text-anchor=\"middle\">" + escapeHtml(labels[i]) +
               "</text>";
    }
    return out;
}

// The viewBox is 0 0 320 170; the id is a fixed literal from the callers, and only the label is
// escaped.
std::string svgOpen(std::string_view id, std::string_view label) {
    return "<svg id=\"" + std::string(id) + "\" viewBox=\"0 0 " + number(ChartWidth) + " " + number(ChartHeight) +
           "\" role=\"img\" aria-label=\"" + escapeHtml(label) + "\">";
}

// Each value gets a slot of 276 / count units, with count taken as at least 1; the bar fills 64 %
// of it, 18 % in from each side. A bar runs from zero up to a positive value or down to a negative
// one: [4,-2] scales -2..4, so the first bar spans y 12 to 101.3 and the second, class negative,
// 101.3 to 146. Zero-height bars still get 1 unit.
std::string barChart(const Figures& figures) {
    const Scale scale = scaleOf(figures.values);
    const double step = (PlotRight - PlotLeft) / static_cast<double>(std::max<std::size_t>(figures.values.size(), 1));
    std::string out = svgOpen("bars", "Figures as bars") + axes(scale, figures.labels, step);
    for (std::size_t i = 0; i < figures.values.size(); ++i) {
        double value = figures.values[i];
        double top = scale.y(std::max(value, 0.0));
        double bottom = scale.y(std::min(value, 0.0));
        out += "<rect class=\"" + std::string(value < 0 ? "bar negative" : "bar") + "\" x=\"" +
               coordinate(PlotLeft + step * static_cast<double>(i) + step * 0.18) + "\" y=\"" + coordinate(top) +
               "\" width=\"" + coordinate(step * 0.64) + "\" height=\"" + coordinate(std::max(bottom - top, 1.0)) +
               "\" rx=\"2\"><title>" + escapeHtml(figures.labels[i]) + ": " + number(value) + "</title></rect>";
    }
    return out + "</svg>";
}

// Plots cumulative sums, so [3,-1,4] becomes totals [3,2,6] and the scale is taken from the
// totals, not the raw values. Points sit at slot centres, as the axis labels do.
std::string runningTotalChart(const Figures& figures) {
    std::vector<double> totals;
    double sum = 0;
    for (double value : figures.values) {
        totals.push_back(sum += value);
    }
    const Scale scale = scaleOf(totals);
    const double step = (PlotRight - PlotLeft) / static_cast<double>(std::max<std::size_t>(totals.size(), 1));
    std::string points;
    for (std::size_t i = 0; i < totals.size(); ++i) {
        points += (points.empty() ? "" : " ") + coordinate(PlotLeft + step * (static_cast<double>(i) + 0.5)) + "," +
                  coordinate(scale.y(totals[i]));
    }
    std::string out = svgOpen("total", "Running total") + axes(scale, figures.labels, step);
    if (!totals.empty()) {
        // Since scaleOf keeps low at or below zero, the baseline is the zero line; the polygon
        // runs from it up to the first point, along the line and back down at the last point.
        std::string baseline = coordinate(scale.y(std::max(scale.low, 0.0)));
        out += "<polygon class=\"area\" points=\"" + coordinate(PlotLeft + step * 0.5) + "," + baseline + " " +
               points + " " + coordinate(PlotLeft + step * (static_cast<double>(totals.size()) - 0.5)) + "," +
               baseline + "\"/>";
        out += "<polyline class=\"line\" points=\"" + points + "\"/>";
    }
    return out + "</svg>";
}

// The unit, if any, goes into the value header. Change compares each value with the one before:
// "+" is added for rises, falls keep the minus from number, and the first row shows an en dash;
// [5,8,6] gives –, +3, -2 and a total of 19.
std::string table(const Figures& figures) {
    std::string unit = figures.unit.empty() ? "" : " (" + escapeHtml(figures.unit) + ")";
    std::string out = "<table id=\"figures\"><thead><tr><th>Period</th><th>Value" + unit +
                      "</th><th>Change</th></tr></thead><tbody>";
    double sum = 0;
    for (std::size_t i = 0; i < figures.values.size(); ++i) {
        double value = figures.values[i];
        sum += value;
        std::string change = "&ndash;";
        if (i > 0) {
            double difference = value - figures.values[i - 1];
            change = (difference > 0 ? "+" : "") + number(difference);
        }
        out += "<tr><td>" + escapeHtml(figures.labels[i]) + "</td><td>" + number(value) + "</td><td>" + change +
               "</td></tr>";
    }
    out += "</tbody><tfoot><tr><th>Total</th><th>" + number(sum) + "</th><th></th></tr></tfoot></table>";
    return out;
}

// The class names grid, tick, bar, negative, line and area, and the ctx-status id, must match what
// the chart helpers and render emit. The text is put into the head as it stands.
constexpr std::string_view Style = R"(
    * { box-sizing: border-box; }
    body { font-family: Inter, sans-serif; margin: 0; background: #f0f0f0; color: #041527; }
    header { background: #1264a3; color: #fff; padding: 14px 18px; }
    header h1 { margin: 0; font-size: 20px; }
    header p { margin: 4px 0 0; font-size: 13px; opacity: .85; }
    header a { color: #fff; font-weight: 600; }
    main { padding: 14px; display: grid; gap: 14px; grid-template-columns: repeat(auto-fit, minmax(300px, 1fr)); }
    section { background: #fff; border-radius: 8px; padding: 12px 14px; box-shadow: 0 1px 3px rgba(0,0,0,.12); }
    h2 { margin: 0 0 8px; font-size: 14px; color: #1264a3; }
    svg { width: 100%; height: auto; display: block; }
    .grid { stroke: #d8dde4; stroke-width: 1; }
    .tick { font-size: 9px; fill: #5b6778; }
    .bar { fill: #5fa2dd; }
    .bar.negative { fill: #d9534f; }
    .line { fill: none; stroke: #1264a3; stroke-width: 2.5; stroke-linejoin: round; }
    .area { fill: #5fa2dd; opacity: .25; }
    table { width: 100%; border-collapse: collapse; font-size: 13px; }
    th, td { text-align: right; padding: 4px 6px; border-bottom: 1px solid #e4e4e4; }
    th:first-child, td:first-child { text-align: left; }
    tfoot th { border-bottom: none; }
    dl { display: grid; grid-template-columns: max-content 1fr; gap: 4px 12px; margin: 0; font-size: 13px; }
    dt { color: #5b6778; }
    dd { margin: 0; word-break: break-all; }
    #ctx-status { font-size: 12px; color: #5b6778; margin: 0 0 8px; }
    iframe { width: 100%; height: 150px; border: 0; display: block; }
)";

// The frame's own style, for the frame-for id and quiet class that renderFrame emits.
constexpr std::string_view FrameStyle = R"(
    body { font-family: Inter, sans-serif; margin: 0; padding: 10px 12px; background: #eef5fc; color: #041527;
           font-size: 13px; }
    p { margin: 0 0 6px; }
    #frame-for { font-size: 16px; font-weight: 600; color: #1264a3; }
    .quiet { color: #5b6778; }
)";

// The first lines of every script of a dashboard or frame: the context as it
// is when the document starts, before anything of the page can set it.
std::string contextCapture() {
    // These are var statements for the function wrapper that callers open. valid is false for
    // null, undefined and non-objects such as a string, while receivedAtStart is true for anything
    // but undefined, null included.
    return "    var context = " + DashboardPage::contextExpression() + ";\n"
           "    var receivedAtStart = context !== undefined;\n"
           "    var valid = context !== null && typeof context === 'object';\n";
}

// Must be emitted in the same function as contextCapture, since report reads context, valid and
// receivedAtStart when called. frame and path pass through scriptJson as an object literal; the
// body then gets atStart and the context, null when not valid. keepalive lets the post go on if
// the page is left; only a synchronous throw from fetch is caught.
std::string reporter(std::string_view frame, std::string_view path) {
    json report = {{"frame", frame}, {"path", path}};
    return "    function report() {\n"
           "      var body = " + scriptJson(report) + ";\n"
           "      body.atStart = receivedAtStart;\n"
           "      body.context = valid ? context : null;\n"
           "      try {\n"
           "        fetch(" + scriptJson(DashboardPage::ReportPath) + ", { method: 'POST', keepalive: true,\n"
           "          headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(body) });\n"
           "      } catch (e) {}\n"
           "    }\n";
}

// The title is put in as it stands, so callers pass escaped text: render passes its escaped title
// and renderFrame fixed literals. The head is left open for the caller's script.
std::string head(std::string_view title, std::string_view style) {
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n  <meta charset=\"utf-8\">\n"
           "  <meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           "  <title>" + std::string(title) + "</title>\n  <style>" + std::string(style) + "  </style>\n";
}

} // namespace

// Takes the text before the first '=' of the app's format and trims trailing spaces, so a format
// beginning "a.b = " yields "a.b"; leading text is kept as it stands. A format with no '=' raises
// an error.
std::string DashboardPage::contextExpression() {
    std::string_view format = vantrel::ui::constants::PageContextScriptFormat;
    auto assignment = format.find('=');
    if (assignment == std::string_view::npos) {
        foundation::raiseError("DashboardPage", "the page context script assigns nothing");
    }
    std::string_view target = format.substr(0, assignment);
    while (!target.empty() && target.back() == ' ') {
        target.remove_suffix(1);
    }
    return std::string(target);
}

std::string DashboardPage::render(const json& entry, std::string_view frameOrigin, std::string_view home) {
    const std::string path = textOf(entry, core::EntryPathJson);
    const std::string title = escapeHtml(textOf(entry, core::EntryTitleJson));
    const Figures figures = figuresOf(entry);

    std::string fields;
    json members = json::array();
    // fields and members come from the same loop, so each dd id "ctx-<name>" matches the id the
    // script looks up for that member.
    for (std::string_view member : ContextMembers) {
        std::string name = escapeHtml(member);
        fields += "        <dt>" + name + "</dt><dd id=\"ctx-" + name + "\">&ndash;</dd>\n";
        members.push_back(member);
    }

    // Percent-encodes the path byte by byte, keeping unreserved characters and '/': "a b/ü"
    // becomes "a%20b/%C3%BC". Reading bytes as unsigned char keeps c >> 4 within the sixteen
    // digits for bytes above 0x7F.
    std::string framePage;
    for (unsigned char c : path) {
        static constexpr char digits[] = "0123456789ABCDEF";
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
            framePage += static_cast<char>(c);
        } else {
            framePage += '%';
            framePage += digits[c >> 4];
            framePage += digits[c & 0x0f];
        }
    }
    // The own frame's address is relative, so it loads from the page's origin; the other is
    // prefixed with frameOrigin. Path /p/x gives /_portal/frame?page=/p/x&frame=own-frame.
    const std::string frameQuery = std::string(FramePath) + "?page=" + framePage + "&frame=";
    const std::string ownFrame = frameQuery + std::string(SameOriginFrame);
    const std::string otherFrame = std::string(frameOrigin) + frameQuery + std::string(OtherOriginFrame);

    std::string html = head(title, Style);
    // The first script of the page; values reach the document only through
    // textContent, so whatever the app hands over is shown as text.
    html += "  <script>\n  (function () {\n" + contextCapture();
    html += "    var members = " + scriptJson(members) + ";\n";
    html += reporter("page", path);
    html += "    document.addEventListener('DOMContentLoaded', function () {\n";
    html += "      var status = document.getElementById('ctx-status');\n";
    html += "      if (!valid) {\n        status.textContent = 'no page context';\n      } else {\n";
    html += "        status.textContent = 'page context received' +\n";
    html += "          (receivedAtStart ? ' before the page\\'s scripts' : '');\n";
    html += "        members.forEach(function (member) {\n";
    html += "          var value = context[member];\n";
    html += "          var shown = value === null || value === undefined ? '(none)' : String(value);\n";
    // The token is a secret: the page says only that it came.
    html += "          if (member === members[0] && shown !== '(none)') {\n";
    html += "            shown = 'received (' + shown.length + ' characters)';\n          }\n";
    html += "          document.getElementById('ctx-' + member).textContent = shown;\n";
    html += "        });\n";
    // The name shown prefers ContextValue2 and falls back to ContextValue1; when both are empty
    // the "For …" placeholder stays.
    html += "        var name = context." + std::string(core::ContextValue2Json) + " || context." +
            std::string(core::ContextValue1Json) + ";\n";
    html += "        if (name) {\n";
    html += "          document.getElementById('page-for').textContent = 'For ' + name;\n        }\n      }\n";
    // The ready attribute and the report come only inside the DOMContentLoaded handler, after the
    // context fields are filled, whether or not a context arrived.
    html += "      document.documentElement.setAttribute(" + scriptJson(ReadyAttribute) + ", 'true');\n";
    html += "      report();\n    });\n  })();\n  </script>\n</head>\n";

    // title was escaped above; the "For …" text is the placeholder the script replaces.
    html += "<body>\n  <header><h1 id=\"page-title\">" + title + "</h1><p id=\"page-for\">For &hellip;</p>";
    // home is escaped as an attribute value, and path again as text.
    html += "<p id=\"page-path\"><a id=\"" + std::string(HomeLink) + "\" href=\"" + escapeHtml(home) +
            "\">Home</a> / " + escapeHtml(path) + "</p></header>\n  <main>\n";
    // With no numbers only a note is shown, so the chart and table helpers are never called with
    // empty figures here.
    if (figures.values.empty()) {
        html += "    <section>\n      <h2>Figures</h2>\n      <p>No figures for this page yet.</p>\n    </section>\n";
    } else {
        html += "    <section>\n      <h2>Figures</h2>\n      " + barChart(figures) + "\n    </section>\n";
        html += "    <section>\n      <h2>Running total</h2>\n      " + runningTotalChart(figures) +
                "\n    </section>\n";
        html += "    <section>\n      <h2>Table</h2>\n      " + table(figures) + "\n    </section>\n";
    }
    html += "    <section>\n      <h2>Page context</h2>\n      <p id=\"ctx-status\"></p>\n      <dl>\n" + fields +
            "      </dl>\n    </section>\n";
    // Escaping turns the query's & into &amp;, which the browser decodes back when it reads src.
    html += "    <section>\n      <h2>Portal view</h2>\n      <iframe id=\"own-frame\" title=\"Portal view\" src=\"" +
            escapeHtml(ownFrame) + "\"></iframe>\n    </section>\n";
    html += "    <section>\n      <h2>Shared view</h2>\n      <iframe id=\"shared-frame\" title=\"Shared view\" src=\"" +
            escapeHtml(otherFrame) + "\"></iframe>\n    </section>\n";
    html += "  </main>\n</body>\n</html>\n";
    return html;
}

// Any unknown frame name is turned into OtherOriginFrame before use, so the title and the reported
// frame name are always one of the two.
std::string DashboardPage::renderFrame(std::string_view pagePath, std::string_view frame) {
    if (frame != SameOriginFrame && frame != OtherOriginFrame) {
        frame = OtherOriginFrame;
    }
    std::string html = head(frame == SameOriginFrame ? "Portal view" : "Shared view", FrameStyle);
    html += "  <script>\n  (function () {\n" + contextCapture();
    html += reporter(frame, pagePath);
    html += "    document.addEventListener('DOMContentLoaded', function () {\n";
    html += "      var who = document.getElementById('frame-for');\n";
    html += "      var detail = document.getElementById('frame-detail');\n";
    html += "      if (!valid) {\n        who.textContent = 'no page context';\n      } else {\n";
    // The heading prefers ContextValue2, then ContextValue1, then the word 'someone'.
    html += "        var name = context." + std::string(core::ContextValue2Json) + ";\n";
    html += "        var login = context." + std::string(core::ContextValue1Json) + ";\n";
    html += "        who.textContent = 'Shared with ' + (name || login || 'someone');\n";
    // An empty culture becomes undefined, which means the default locale; an invalid locale tag
    // makes toLocaleDateString throw, and the catch falls back to toDateString.
    html += "        var culture = context." + std::string(core::ContextValue3Json) + " || undefined;\n";
    html += "        var day;\n";
    html += "        try {\n";
    html += "          day = new Date().toLocaleDateString(culture, { dateStyle: 'full' });\n";
    html += "        } catch (e) {\n          day = new Date().toDateString();\n        }\n";
    html += "        detail.textContent = (login ? login + ', ' : '') + 'user ' + context." +
            std::string(core::ContextNumberJson) + " + ' \\u00b7 ' + day;\n";
    html += "      }\n";
    // Set whether or not a context arrived, so the frame always shows which host served it.
    html += "      document.getElementById('frame-origin').textContent = 'Served from ' + location.host;\n";
    html += "      report();\n    });\n  })();\n  </script>\n</head>\n";
    html += "<body>\n  <p id=\"frame-for\">&hellip;</p>\n  <p id=\"frame-detail\"></p>\n";
    // pagePath comes from the request, so it is escaped before it goes into the body.
    html += "  <p class=\"quiet\" id=\"frame-origin\"></p>\n  <p class=\"quiet\">" + escapeHtml(pagePath) +
            "</p>\n</body>\n</html>\n";
    return html;
}

} // namespace vantrel::demo
