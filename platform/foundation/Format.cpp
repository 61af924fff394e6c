/*
 * Fills a format text in one left-to-right pass: plain characters are copied, doubled braces are
 * collapsed and each "{n}" is replaced by the n-th argument. For "{1}-{0}" with arguments "a" and
 * "b", the result is "b-a".
 */
#include "platform/foundation/Format.h"

#include "platform/foundation/Error.h"

#include <charconv>

namespace vantrel::foundation {
namespace {

// Argument texts may hold secrets (tokens go into scripts), so messages name
// positions and counts only.
[[noreturn]] void malformed(std::size_t offset) {
    raiseError("format", "malformed placeholder at offset " + std::to_string(offset));
}

} // namespace

std::string FormatString(std::string_view format, const std::vector<std::string>& args) {
    std::string result;
    result.reserve(format.size());
    std::size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        // Looking one character ahead means "{{0}}" is read as "{", "0", "}", which gives the
        // literal text "{0}".
        bool doubled = i + 1 < format.size() && format[i + 1] == c;
        if (c == '}') {
            if (!doubled) {
                malformed(i);
            }
            result += '}';
            i += 2;
        } else if (c == '{' && doubled) {
            result += '{';
            i += 2;
        } else if (c == '{') {
            auto close = format.find('}', i + 1);
            // A placeholder with no closing brace, or with nothing between its braces, is
            // malformed.
            if (close == std::string_view::npos || close == i + 1) {
                malformed(i);
            }
            std::size_t index = 0;
            auto [end, problem] = std::from_chars(format.data() + i + 1, format.data() + close, index);
            // The digits must reach the closing brace. "{1a}" stops early and a sign as in "{-1}"
            // parses nothing, so both are malformed.
            if (end != format.data() + close) {
                malformed(i);
            }
            // An index too large for size_t is reported as having no argument, the same as one
            // past the end: "{2}" with two arguments raises.
            if (problem == std::errc::result_out_of_range || index >= args.size()) {
                raiseError("format", "placeholder at offset " + std::to_string(i) + " has no argument (" +
                                         std::to_string(args.size()) + " given)");
            }
            result += args[index];
            i = close + 1;
        } else {
            result += c;
            ++i;
        }
    }
    return result;
}

std::string FormatNumber(std::int64_t value) {
    return std::to_string(value);
}

} // namespace vantrel::foundation
