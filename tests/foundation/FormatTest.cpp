/*
 * Tests FormatString, which puts the n-th argument in place of each {n}, and tests FormatNumber.
 * Doubled braces stand for literal braces, extra arguments are ignored, and substituted text is
 * not parsed again. Any malformed placeholder or out-of-range index must raise an Error of
 * category format.
 */
#include "platform/foundation/Error.h"
#include "platform/foundation/Format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using namespace vantrel::foundation;

TEST(FormatTest, PlaceholdersAndEscapes) {
    struct Case {
        std::string format;
        std::vector<std::string> args;
        std::string expected;
    };
    std::vector<std::string> many;
    // Twenty-five arguments make two-digit indices such as 24 and 10 reachable.
    for (int i = 0; i < 25; ++i) {
        many.push_back("v" + std::to_string(i));
    }
    // "{{{0}}}" reads as an escaped {, then {0}, then an escaped }, which gives {x}. "{00}" shows
    // that leading zeros still parse as index 0.
    const Case cases[] = {
        {"", {}, ""},
        {"plain", {"unused"}, "plain"},
        {"{0}{1}{2}{3}", {"https://", "host", "/suffix", "/page"}, "https://host/suffix/page"},
        {"{1}-{0}-{1}", {"a", "b"}, "b-a-b"},
        {"{{0}} is {0}", {"x"}, "{0} is x"},
        {"{{{0}}}", {"x"}, "{x}"},
        {"}}{{", {}, "}{"},
        {"{0}", {"{1}"}, "{1}"},  // arguments are not formats
        {"{24}|{10}|{0}", many, "v24|v10|v0"},
        {"{00}", {"z"}, "z"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatString(c.format, c.args), c.expected) << c.format;
    }
}

TEST(FormatTest, BadPlaceholdersRaise) {
    struct Case {
        std::string format;
        std::size_t argCount;
    };
    const Case cases[] = {
        {"{1}", 1},        // index beyond the arguments
        {"{0}", 0},
        {"{99999999999999999999999}", 3},  // beyond any index
        {"{", 1},          // unterminated
        {"{0", 1},
        {"}", 1},          // lone closing brace
        {"a}b", 1},
        {"{}", 1},         // empty
        {"{x}", 1},        // not an index
        {"{-1}", 1},
        {"{ 0}", 1},
        {"{0,5}", 1},      // alignments are not supported
        {"{0:N2}", 1},
    };
    for (const auto& c : cases) {
        // Each case gets argCount copies of "arg", so only the index and the syntax decide whether
        // an error is raised.
        std::vector<std::string> args(c.argCount, "arg");
        try {
            FormatString(c.format, args);
            ADD_FAILURE() << "no error for " << c.format;
        } catch (const Error& error) {
            EXPECT_EQ(error.category(), "format") << c.format;
        }
    }
}

TEST(FormatTest, NumbersArePlainDecimal) {
    EXPECT_EQ(FormatNumber(0), "0");
    EXPECT_EQ(FormatNumber(1234567), "1234567");
    EXPECT_EQ(FormatNumber(-42), "-42");
    // The int64 minimum is tested because its magnitude does not fit in int64.
    EXPECT_EQ(FormatNumber(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}
