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
// ("series", optional "labels" and "unit") as inline SVG and HTML, embeds
// two frames that read the context too, one of the page's own origin and one
// of a second origin, and marks its root element ready once drawn. Its
// header's trail starts with a link to the portal's home page. The page
// and both frames post the context they received (none, when the app handed
// them nothing) to the portal's report path.
class DashboardPage {
public:
    // Where the frame of a second origin is served, and where pages and
    // frames post what they received; outside every pages prefix.
    static constexpr std::string_view FramePath = "/_portal/frame";
    static constexpr std::string_view ReportPath = "/_portal/context-report";
    // The names the two frames report under.
    static constexpr std::string_view SameOriginFrame = "own-frame";
    static constexpr std::string_view OtherOriginFrame = "other-frame";
    // The attribute of the root element that a drawn dashboard sets to "true".
    static constexpr std::string_view ReadyAttribute = "data-dashboard-ready";

    // The id of the link that starts the header's trail, at the page's left
    // edge, to the portal's home page.
    static constexpr std::string_view HomeLink = "home-link";

    // entry: a page entry as DemoData answers it; frameOrigin: the second
    // origin ("http://host:port") whose frame the page embeds; home: the
    // address of the portal's home page, the link at the head of the trail.
    static std::string render(const nlohmann::json& entry, std::string_view frameOrigin, std::string_view home);

    // The frame of that name for the page at that path; an unknown name is
    // taken as the other origin's.
    static std::string renderFrame(std::string_view pagePath, std::string_view frame);

    // The script expression that holds the injected context, taken from the
    // app's own script format so page and app read the same name.
    static std::string contextExpression();
};

} // namespace vantrel::demo
