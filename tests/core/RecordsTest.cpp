/*
 * Checks the core records and their JSON readers: which kinds the constructors keep, what Cleanup
 * drops, how LoginResult and ReadEntryList treat missing, null, mistyped and out-of-range members,
 * and how PageContextRecord hashes, compares and prints. The entry-list tests build answers as
 * text and expect an Error, never a crash, for any malformed one. The last test builds a long
 * answer so that the reader splits its work, then checks that order, null skipping and the choice
 * of reported error do not depend on where the parts meet.
 */
#include "core/ChildRecord.h"
#include "core/CoreConstants.h"
#include "core/EntryRecord.h"
#include "core/LoginResult.h"
#include "core/PageContextRecord.h"
#include "platform/foundation/Error.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

using namespace vantrel::core;
using vantrel::foundation::Error;
using nlohmann::json;

TEST(RecordsTest, EntryConstructorKeepsOnlyTheKnownKinds) {
    // Only kinds 0 and 1 are kept as given; 2, 7 and -1 are each expected to become 0.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 0}, {7, 0}, {-1, 0}};
    for (auto [given, expected] : cases) {
        EntryRecord entry("t", "c", given, 3, "p", json("b"), json("a"));
        EXPECT_EQ(entry.Kind, expected) << "kind " << given;
    }
}

TEST(RecordsTest, EntryCleanupDropsOnlyExtraA) {
    EntryRecord entry("Sales", "42", 1, 5, "dash/sales", json{{"x", 1}}, json::array({"tag"}));
    // Cleanup is called a second time, on an ExtraA that is already null, and the other members
    // must still be as the constructor left them.
    entry.Cleanup();
    entry.Cleanup();
    EXPECT_TRUE(entry.ExtraA.is_null());
    EXPECT_EQ(entry.Title, "Sales");
    EXPECT_EQ(entry.Code, "42");
    EXPECT_EQ(entry.Path, "dash/sales");
    EXPECT_EQ(entry.Kind, 1);
    EXPECT_EQ(entry.Count, 5);
    EXPECT_EQ(entry.ExtraB, (json{{"x", 1}}));
}

TEST(RecordsTest, ChildConstructorsLeaveWhatTheyDoNotNameUntouched) {
    ChildRecord shortest("Dashboards", 4);
    EXPECT_FALSE(shortest.Code.has_value());  // absent, not the empty text
    EXPECT_FALSE(shortest.ExtraText.has_value());
    EXPECT_FALSE(shortest.Flag);
    EXPECT_EQ(shortest.ExtraNumber, 0);
    EXPECT_EQ(shortest.Number, 4);

    ChildRecord longest("Recent", "r1", "extra", 9);
    EXPECT_EQ(longest.Title, "Recent");
    EXPECT_EQ(longest.Code, "r1");
    EXPECT_EQ(longest.ExtraText, "extra");
    EXPECT_EQ(longest.Number, 9);
    EXPECT_FALSE(longest.Flag);
    EXPECT_EQ(longest.ExtraNumber, 0);
}

TEST(RecordsTest, LoginResultReadsMissingAsAbsentAndNullAsAbsent) {
    // Of the missing members, userName given as null and culture given as "", only culture is
    // present afterwards. The unknown member is ignored rather than rejected.
    auto text = R"({"token": "abc", "userName": null, "culture": "", "unknown": [1]})";
    LoginResult result = json::parse(text).get<LoginResult>();
    EXPECT_EQ(result.Token, "abc");
    EXPECT_FALSE(result.Value1.has_value());
    EXPECT_FALSE(result.Value2.has_value());
    EXPECT_EQ(result.Value3, "");  // empty stays empty
    EXPECT_EQ(result.Number, 0);
}

TEST(RecordsTest, WrongShapesAreErrorsNotCrashes) {
    const char* bodies[] = {
        R"({"token": 5})",                  // a number where a text belongs
        R"({"userId": "7"})",               // a text where a number belongs
        R"({"userId": 99999999999})",       // beyond 32 bits
        R"({"userId": 18446744073709551615})",  // beyond 63 bits: must not wrap round to -1
        R"([1, 2])",                        // a list where an object belongs
    };
    for (const char* body : bodies) {
        EXPECT_THROW(json::parse(body).get<LoginResult>(), Error) << body;
    }
    // The three bodies are an object where a list belongs, a text where the numeric kind belongs,
    // and an element that is not an object.
    EXPECT_THROW(ReadEntryList(R"({"title": "x"})"), Error);
    EXPECT_THROW(ReadEntryList(R"([{"kind": "folder"}])"), Error);
    EXPECT_THROW(ReadEntryList(R"([3])"), Error);
}

TEST(RecordsTest, EntryListKeepsServerKindsAndSkipsNullElements) {
    auto list = ReadEntryList(R"([
        {"title": "Folder", "code": "f", "kind": 0, "count": 2, "tags": {"any": ["json"]}, "meta": 3.5},
        null,
        {"title": "Odd", "kind": 2, "path": "odd"},
        {"kind": 1}
    ])");
    // The answer has four objects and one null, so three entries remain, in the answer's order.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->Title, "Folder");
    EXPECT_EQ(list[0]->Count, 2);
    EXPECT_EQ(list[0]->ExtraA, (json{{"any", {"json"}}}));
    EXPECT_EQ(list[0]->ExtraB, json(3.5));
    EXPECT_EQ(list[1]->Kind, 2);  // an unknown kind still opens as a page
    // This is the entry built from {"kind": 1}: members that its object leaves out stay absent
    // rather than becoming empty text.
    EXPECT_FALSE(list[2]->Title.has_value());
    EXPECT_FALSE(list[2]->Path.has_value());
}

// The two values kept whole hold what the JSON reader of the other answers
// would hold for the same text, kinds of number included.
TEST(RecordsTest, EntryExtrasHoldWhatTheJsonReaderReads) {
    // Each value goes into both tags and meta. The values cover negatives, a number beyond the
    // signed 64-bit range, negative zero, an exponent, literals, an escaped text, nested
    // containers and a duplicated key.
    const std::string values[] = {
        "-5", "0", "7", "18446744073709551615", "2.5", "-0.0", "1e3", "true", "null", R"("t\u00e9xt\n")",
        R"([1, "a", {"b": [], "c": {}}])", R"({"z": 1, "a": {"k": null}})", R"({"same": 1, "same": 2})",
    };
    for (const auto& value : values) {
        auto list = ReadEntryList(R"([{"tags": )" + value + R"(, "meta": )" + value + "}]");
        ASSERT_EQ(list.size(), 1u) << value;
        const json expected = json::parse(value);
        EXPECT_EQ(list[0]->ExtraA, expected) << value;
        // Equality alone could let integer and float forms of one number match, so the stored type
        // is compared too.
        EXPECT_EQ(list[0]->ExtraA.type(), expected.type()) << value;
        // The printed text of ExtraB must match the printed text of a freshly parsed copy, so
        // forms such as -0.0 and 1e3 print the same way.
        EXPECT_EQ(list[0]->ExtraB.dump(), expected.dump()) << value;
    }
}

TEST(RecordsTest, EntryMembersOutsideTheirKindAreErrors) {
    // The bodies are: kinds just outside the 32-bit range, a float count, a count beyond 64 bits,
    // members of the wrong type, roots that are not lists, an unclosed list, an empty body and a
    // lone surrogate escape.
    const std::string bodies[] = {
        R"([{"kind": 2147483648}])",  R"([{"kind": -2147483649}])", R"([{"count": 1.0}])",
        R"([{"count": 18446744073709551615}])", R"([{"title": 5}])", R"([{"code": []}])", R"([{"path": false}])",
        R"([true])", R"("list")", R"([{"title": "x"})", "", R"([{"title": "\ud800"}])",
    };
    for (const auto& body : bodies) {
        EXPECT_THROW(ReadEntryList(body), Error) << body;
    }
    // The exact limits of a 32-bit int are accepted. For a duplicated key the last value wins,
    // even when an earlier value is null.
    auto list = ReadEntryList(R"([{"kind": -2147483648, "count": 2147483647, "title": null, "title": "last"}])");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->Kind, -2147483648);
    EXPECT_EQ(list[0]->Count, 2147483647);
    EXPECT_EQ(list[0]->Title, "last");
}

TEST(PageContextRecordTest, HashesMatchTheWireContract) {
    // Each record has all four optional members absent and differs only in its number. The
    // expected hashes are fixed values and are compared as given.
    const std::pair<int, int> cases[] = {{0, 1190009111}, {1, -331125184}, {-1, -1583823890}};
    for (auto [number, hash] : cases) {
        PageContextRecord record(std::nullopt, std::nullopt, std::nullopt, number, std::nullopt);
        EXPECT_EQ(record.GetHashCode(), hash) << number;
    }
}

TEST(PageContextRecordTest, EqualityIsByValueAndKeepsAbsentApartFromEmpty) {
    PageContextRecord a("t", "u", "d", 3, "c");
    PageContextRecord same("t", "u", "d", 3, "c");
    PageContextRecord otherNumber("t", "u", "d", 4, "c");
    PageContextRecord absentToken(std::nullopt, "u", "d", 3, "c");
    PageContextRecord emptyToken("", "u", "d", 3, "c");

    EXPECT_TRUE(a.Equals(&same));
    EXPECT_EQ(a.GetHashCode(), same.GetHashCode());
    EXPECT_FALSE(a.Equals(&otherNumber));
    EXPECT_FALSE(absentToken.Equals(&emptyToken));
    // A null pointer must compare unequal rather than be dereferenced.
    EXPECT_FALSE(a.Equals(static_cast<const PageContextRecord*>(nullptr)));
    EXPECT_TRUE(a.Equals(&a));
}

TEST(PageContextRecordTest, TextAndJsonForms) {
    // ToString prints an absent member as nothing and leaves quotes as they are. ToJson writes an
    // absent member as null, escapes the quotes, and uses the wire names token, userName,
    // displayName, userId and culture.
    PageContextRecord record("tok", std::nullopt, "Ann \"A\"", -12, std::nullopt);
    EXPECT_EQ(record.ToString(),
              "PageContextRecord { Token = tok, Value1 = , Value2 = Ann \"A\", Number = -12, Value3 =  }");
    EXPECT_EQ(record.ToJson(),
              R"({"token":"tok","userName":null,"displayName":"Ann \"A\"","userId":-12,"culture":null})");
}

// A long answer is read in parts at once: the entries keep the answer's
// order wherever the parts meet, nulls are left out wherever they fall, and
// of several wrong entries the first in the answer is the one reported.
TEST(RecordsTest, ALongEntryListReadsInOrderAndReportsItsFirstWrongEntry) {
    constexpr int kEntries = 4500;
    // Unless replaced, entry i gets title "t<i>" and count i, so both members reveal the entry's
    // position in the answer.
    auto answer = [](const std::map<int, std::string>& replaced) {
        std::string body = "[";
        for (int i = 0; i < kEntries; ++i) {
            body += i ? "," : "";
            auto found = replaced.find(i);
            body += found != replaced.end() ? found->second
                                            : R"({"title": "t)" + std::to_string(i) + R"(", "count": )" +
                                                  std::to_string(i) + "}";
        }
        return body + "]";
    };
    // Nulls at the start, at the end and on either side of where parts may meet.
    std::map<int, std::string> nulls;
    // 1124 to 1126, 2249 to 2250 and 3375 sit around the quarter marks of 4500, alongside the
    // first two indices and the last one.
    for (int i : {0, 1, 1124, 1125, 1126, 2249, 2250, 3375, kEntries - 1}) {
        nulls[i] = "null";
    }
    auto list = ReadEntryList(answer(nulls));
    ASSERT_EQ(list.size(), static_cast<std::size_t>(kEntries) - nulls.size());
    int expected = 0;
    for (const auto& entry : list) {
        // Skipping the null indices keeps expected equal to the answer position of each kept
        // entry.
        while (nulls.contains(expected)) {
            ++expected;
        }
        ASSERT_EQ(entry->Count, expected);
        ASSERT_EQ(entry->Title, "t" + std::to_string(expected));
        ++expected;
    }

    const std::string wrongTitle = R"({"title": 5})";
    const std::string wrongCode = R"({"code": []})";
    struct Case {
        std::map<int, std::string> replaced;
        std::string_view reported;
    };
    // Each case gives the wrong entries and the member name the error must quote. With several
    // wrong entries the lowest index decides: 2999 (code) comes before 3000 (title), and 1200
    // comes before 2500 and 4000.
    const Case cases[] = {
        {{{0, wrongTitle}}, "\"title\""},
        {{{kEntries - 1, wrongCode}}, "\"code\""},
        {{{10, wrongTitle}, {kEntries - 10, wrongCode}}, "\"title\""},
        {{{3000, wrongTitle}, {2999, wrongCode}}, "\"code\""},
        {{{1200, wrongCode}, {4000, wrongTitle}, {2500, wrongTitle}}, "\"code\""},
    };
    for (const auto& [replaced, reported] : cases) {
        try {
            ReadEntryList(answer(replaced));
            // This line is reached only when no error was thrown; begin() gives the lowest
            // replaced index, since the map is sorted.
            ADD_FAILURE() << "no error for the wrong entry at " << replaced.begin()->first;
        } catch (const Error& error) {
            EXPECT_NE(std::string(error.what()).find(reported), std::string::npos)
                << error.what() << " for the wrong entry at " << replaced.begin()->first;
        }
    }
}
