#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace vantrel::demo {

// The HTML of the demo dashboards. A dashboard page reads the page context
// that the app injects before any script of its own runs, says whom it is
// for, shows each context value in an element with id "ctx-<member>" ("no
// page context" in #ctx-status when none arrived), draws a bar chart, a
// running-total chart and a table from the numbers of the entry's meta
// ("series", optional "labels" and "unit") as inline SVG and HTML, embeds a
// frame of a second origin that reads the context too, and marks its root
// element ready once drawn. Both the page and the frame post the context
// they received to the portal's report path.
class DashboardPage {
public:
    // Where the frame of a second origin is served, and where pages and
    // frames post what they received; outside every pages prefix.
    static constexpr std::string_view FramePath = "/_portal/frame";
    static constexpr std::string_view ReportPath = "/_portal/context-report";
    // The attribute of the root element that a drawn dashboard sets to "true".
    static constexpr std::string_view ReadyAttribute = "data-dashboard-ready";

    // entry: a page entry as DemoData answers it; frameOrigin: the second
    // origin ("http://host:port") whose frame the page embeds.
    static std::string render(const nlohmann::json& entry, std::string_view frameOrigin);

    // The frame for the page at that path.
    static std::string renderFrame(std::string_view pagePath);

    // The script expression that holds the injected context, taken from the
    // app's own script format so page and app read the same name.
    static std::string contextExpression();
};

} // namespace vantrel::demo
