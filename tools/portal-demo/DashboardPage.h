#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace vantrel::demo {

// The HTML of one demo dashboard: the page's title, the page context that the
// app injects (each value in an element with id "ctx-<member>", or "no page
// context" in #ctx-status when none arrived), and bars drawn from the numbers
// of the entry's meta "series".
class DashboardPage {
public:
    // entry: a page entry as DemoData answers it.
    static std::string render(const nlohmann::json& entry);

    // The script expression that holds the injected context, taken from the
    // app's own script format so page and app read the same name.
    static std::string contextExpression();
};

} // namespace vantrel::demo
