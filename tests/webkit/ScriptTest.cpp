/*
 * Checks how evaluateJavaScript results come back once a small page has loaded: each kind of
 * script value in its expected WKScriptValue form, a thrown exception as a WKErrorDomain error
 * carrying its message, and a function result as an unsupported-type error.
 */
#include "tests/webkit/PageServer.h"
#include "tests/webkit/WebViewFixture.h"

#include <gmock/gmock.h>

#include <variant>

namespace vantrel::webkit::test {
namespace {

using ::testing::HasSubstr;

class ScriptTest : public WebViewFixture {
protected:
    // Every test starts with /page loaded and finished (two events), so scripts can read its title
    // and paragraph.
    void SetUp() override {
        WebViewFixture::SetUp();
        load(server_.url("/page"));
        ASSERT_TRUE(awaitEvents(2));
    }

    PageServer server_{[](httplib::Server& routes) {
        routes.Get("/page", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<title>Sample</title><p id='p'>text</p>", "text/html");
        });
    }};
};

struct ValueCase {
    const char* name;
    const char* script;
    // As the cases show, numbers come as double, null and undefined both as nullptr, and objects
    // and arrays as compact JSON text.
    WKScriptValue expected;
};

class ScriptValueTest : public ScriptTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(ScriptValueTest, ResultsArriveInTheirValueForm) {
    // evaluate waits up to 8 s; done is false if the callback never ran.
    Evaluation evaluation = evaluate(GetParam().script);
    ASSERT_TRUE(evaluation.done);
    EXPECT_EQ(evaluation.error, nullptr);
    ASSERT_TRUE(evaluation.result.has_value());
    EXPECT_EQ(*evaluation.result, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ScriptValueTest,
    ::testing::Values(ValueCase{"number", "6 * 7", 42.0}, ValueCase{"fraction", "1 / 4", 0.25},
                      ValueCase{"string", "document.getElementById('p').textContent + '!'", std::string("text!")},
                      ValueCase{"boolean", "document.title === 'Sample'", true}, ValueCase{"null", "null", nullptr},
                      ValueCase{"undefined", "undefined", nullptr},
                      ValueCase{"object", "({a: 1, b: [true, 'x'], c: null})",
                                std::string(R"({"a":1,"b":[true,"x"],"c":null})")},
                      ValueCase{"array", "[1, 2]", std::string("[1,2]")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptTest, AThrownExceptionArrivesAsAnError) {
    Evaluation evaluation = evaluate("throw new Error('boom')");
    ASSERT_TRUE(evaluation.done);
    EXPECT_FALSE(evaluation.result.has_value());
    ASSERT_NE(evaluation.error, nullptr);
    EXPECT_EQ(evaluation.error->domain(), WKErrorDomain);
    EXPECT_EQ(evaluation.error->code(), WKErrorJavaScriptExceptionOccurred);
    EXPECT_THAT(evaluation.error->localizedDescription(), HasSubstr("boom"));
}

TEST_F(ScriptTest, AResultWithoutAValueFormArrivesAsAnError) {
    // A function has no value form, so the evaluation fails with its own error code instead of
    // returning a result.
    Evaluation evaluation = evaluate("(function () {})");
    ASSERT_TRUE(evaluation.done);
    EXPECT_FALSE(evaluation.result.has_value());
    ASSERT_NE(evaluation.error, nullptr);
    EXPECT_EQ(evaluation.error->code(), WKErrorJavaScriptResultTypeIsUnsupported);
}

} // namespace
} // namespace vantrel::webkit::test
