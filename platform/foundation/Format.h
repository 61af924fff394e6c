#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::foundation {

// Fills a format text whose placeholders are argument indices: "{0}", "{1}",
// ... any index, each as often as needed; "{{" and "}}" stand for literal
// braces. An index without an argument, a lone brace or anything else inside
// braces raises Error (category "format"). The arguments are already texts:
// callers turn values into text first (FormatNumber for numbers).
std::string FormatString(std::string_view format, const std::vector<std::string>& args);

// A whole number as the formats show it: plain decimal digits, '-' in front
// of a negative number, no grouping.
std::string FormatNumber(std::int64_t value);

} // namespace vantrel::foundation
