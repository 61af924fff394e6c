#include "tools/portal-demo/DashboardPage.h"

#include "app/AppConstants.h"
#include "core/CoreConstants.h"
#include "platform/foundation/Error.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace vantrel::demo {
namespace {

namespace core = vantrel::core::constants;
using nlohmann::json;

constexpr std::array<std::string_view, 5> ContextMembers = {
    core::ContextTokenJson, core::ContextValue1Json, core::ContextValue2Json,
    core::ContextNumberJson, core::ContextValue3Json,
};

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

std::string textOf(const json& entry, std::string_view member) {
    auto found = entry.find(std::string(member));
    return found != entry.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::vector<double> seriesOf(const json& entry) {
    std::vector<double> values;
    auto meta = entry.find(std::string(core::EntryExtraBJson));
    if (meta == entry.end() || !meta->is_object()) {
        return values;
    }
    auto series = meta->find("series");
    if (series == meta->end() || !series->is_array()) {
        return values;
    }
    for (const json& value : *series) {
        if (value.is_number()) {
            values.push_back(std::max(0.0, value.get<double>()));
        }
    }
    return values;
}

std::string bars(const std::vector<double>& values) {
    double highest = values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
    std::string out;
    for (double value : values) {
        int percent = highest > 0 ? static_cast<int>(value * 100 / highest) : 0;
        out += "      <div class=\"bar\" style=\"height:" + std::to_string(std::max(percent, 2)) +
               "%\" title=\"" + std::to_string(static_cast<long long>(value)) + "\"></div>\n";
    }
    return out;
}

constexpr std::string_view Style = R"(
    body { font-family: sans-serif; margin: 0; background: #f4f6f9; color: #1d2733; }
    header { background: #23395d; color: #fff; padding: 16px 24px; }
    header h1 { margin: 0; font-size: 22px; }
    header p { margin: 4px 0 0; opacity: .75; font-size: 13px; }
    main { padding: 24px; display: grid; gap: 24px; grid-template-columns: 1fr 1fr; }
    section { background: #fff; border-radius: 8px; padding: 16px; box-shadow: 0 1px 3px rgba(0,0,0,.12); }
    h2 { margin: 0 0 12px; font-size: 15px; }
    .chart { display: flex; align-items: flex-end; gap: 8px; height: 180px; border-bottom: 1px solid #c9d1dc; }
    .bar { flex: 1; background: linear-gradient(#4f8bd6, #23395d); border-radius: 4px 4px 0 0; }
    dl { display: grid; grid-template-columns: max-content 1fr; gap: 6px 12px; margin: 0; font-size: 14px; }
    dt { color: #5b6778; }
    dd { margin: 0; word-break: break-all; }
    #ctx-status { font-size: 13px; color: #5b6778; margin: 0 0 8px; }
)";

} // namespace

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

std::string DashboardPage::render(const json& entry) {
    std::string title = escapeHtml(textOf(entry, core::EntryTitleJson));
    std::string path = escapeHtml(textOf(entry, core::EntryPathJson));

    std::string fields;
    json members = json::array();
    for (std::string_view member : ContextMembers) {
        std::string name = escapeHtml(member);
        fields += "        <dt>" + name + "</dt><dd id=\"ctx-" + name + "\">&ndash;</dd>\n";
        members.push_back(member);
    }

    std::string html;
    html += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n  <meta charset=\"utf-8\">\n";
    html += "  <meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    html += "  <title>" + title + "</title>\n  <style>" + std::string(Style) + "  </style>\n</head>\n";
    html += "<body>\n  <header><h1 id=\"page-title\">" + title + "</h1><p id=\"page-path\">" + path +
            "</p></header>\n  <main>\n";
    html += "    <section>\n      <h2>Figures</h2>\n      <div class=\"chart\" id=\"chart\">\n" +
            bars(seriesOf(entry)) + "      </div>\n    </section>\n";
    html += "    <section>\n      <h2>Page context</h2>\n      <p id=\"ctx-status\"></p>\n      <dl>\n" +
            fields + "      </dl>\n    </section>\n  </main>\n";
    // Values reach the page only through textContent: whatever the app hands
    // over is shown as text, never parsed as markup.
    html += "  <script>\n  (function () {\n";
    html += "    var context = " + contextExpression() + ";\n";
    html += "    var members = " + scriptJson(members) + ";\n";
    html += "    var status = document.getElementById('ctx-status');\n";
    html += "    if (context === null || typeof context !== 'object') {\n";
    html += "      status.textContent = 'no page context';\n      return;\n    }\n";
    html += "    status.textContent = 'page context received';\n";
    html += "    members.forEach(function (member) {\n";
    html += "      var value = context[member];\n";
    html += "      document.getElementById('ctx-' + member).textContent =\n";
    html += "        value === null || value === undefined ? '(none)' : String(value);\n";
    html += "    });\n  })();\n  </script>\n</body>\n</html>\n";
    return html;
}

} // namespace vantrel::demo
