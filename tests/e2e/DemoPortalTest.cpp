/*
 * Tests the demo portal's HTTP server and its data loader through a real HTTP client. The fixture
 * writes `FixtureData` into a temporary home, starts a portal on a free port with a sign-in user,
 * password and page credential, and makes a client that sends addresses exactly as written.
 * Helpers build the sign-in query, navigation requests and the bearer and basic headers; `start`
 * can be called again to restart with changed options or data. The tests cover sign-in, tokens,
 * navigation content, page credentials, HTML escaping, the injected context script, figures,
 * context reports and their logging, prefixes, malformed data, and the data the portal ships with.
 */
#include "app/AppConstants.h"
#include "core/CoreConstants.h"
#include "platform/foundation/DiagnosticLog.h"
#include "platform/foundation/Error.h"
#include "tests/support/TempHome.h"
#include "tools/portal-demo/DashboardPage.h"
#include "tools/portal-demo/DemoData.h"
#include "tools/portal-demo/DemoPortal.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

namespace constants = vantrel::core::constants;
using nlohmann::json;
using vantrel::demo::DashboardPage;
using vantrel::demo::DemoData;
using vantrel::demo::DemoPortal;
using vantrel::demo::DemoPortalOptions;

// The constants are string_views; this turns them into strings so they can be joined with `+`.
std::string text(std::string_view view) {
    return std::string(view);
}

// Percent-encodes all but the unreserved characters, as the app encodes query keys and values.
std::string encode(std::string_view value) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : value) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 0x0f];
        }
    }
    return out;
}

// One sign-in request; the default field values make up a request the portal accepts, and the
// tests change one field at a time to make it wrong.
struct SignIn {
    std::string login;
    std::string password;
    std::string grant = text(constants::SignInPasswordKey);
    std::string client = text(constants::SignInClientValue);
    std::string version = text(constants::SignInVersionValue);

    // Keys go out in a fixed order, each key and value percent-encoded and joined with "&", so
    // every special character in the password arrives intact.
    std::string query() const {
        std::vector<std::pair<std::string_view, std::string>> pairs = {
            {constants::SignInGrantKey, grant},   {constants::SignInLoginKey, login},
            {constants::SignInPasswordKey, password}, {constants::SignInClientKey, client},
            {constants::SignInVersionKey, version},
        };
        std::string joined;
        for (const auto& [key, value] : pairs) {
            joined += (joined.empty() ? "" : "&") + encode(key) + "=" + encode(value);
        }
        return joined;
    }
};

// Holds every character that a naive query would split, cut or reinterpret.
const std::string TrickyPassword = "p&s=w#r+d% 50 ünï✓";

// One secured folder "reports" (code r) holding a page whose title needs HTML escaping, and an
// open top-level page "Home" with no children.
const char* FixtureData = R"({
  "user": { "displayName": "Ann Example", "userId": 7, "culture": "de-DE" },
  "entries": [
    { "title": "reports", "code": "r", "kind": 0, "count": 1, "secured": true, "children": [
      { "title": "Weekly <sales> & more", "path": "dash/weekly", "kind": 1,
        "tags": ["t"], "meta": { "series": [1, 2, 3] } } ] },
    { "title": "Home", "path": "dash/home", "kind": 1, "count": 2 }
  ]
})";

class DemoPortalTest : public ::testing::Test {
protected:
    // Writes the fixture data first, because the portal reads its data file when it starts.
    void SetUp() override {
        dataFile_ = home_.root() / "portal.json";
        std::ofstream(dataFile_) << FixtureData;
        start([](DemoPortalOptions&) {});
    }

    // `adjust` runs after the defaults, so a test can overwrite any option or rewrite the data
    // file before the new portal starts.
    template <typename Adjust>
    void start(Adjust adjust) {
        DemoPortalOptions options;
        options.port = 0;
        options.dataFile = dataFile_;
        options.user = "ann";
        options.password = TrickyPassword;
        options.pageUser = "viewer";
        options.pagePassword = "page secret";
        adjust(options);
        // The old client is dropped before the old portal is replaced, and the new client is made
        // only after `start`, when `port()` is known.
        client_.reset();
        portal_ = std::make_unique<DemoPortal>(options);
        portal_->start();
        client_ = std::make_unique<httplib::Client>("127.0.0.1", portal_->port());
        // Addresses go out exactly as composed, already percent-encoded.
        client_->set_url_encode(false);
    }

    // Signs in by POST with the query in the address and no body; `apiPrefix` goes in front of the
    // method's path.
    httplib::Result signIn(const SignIn& request, const std::string& apiPrefix = "") {
        return client_->Post((apiPrefix + text(constants::SignInMethod) + "?" + request.query()).c_str());
    }

    // Signs in as the configured user and returns the token from the answer; it expects the
    // sign-in to succeed.
    std::string token() {
        auto result = signIn({"ann", TrickyPassword});
        return json::parse(result->body).at(text(constants::LoginTokenJson)).get<std::string>();
    }

    // An empty code sends no query, which asks for the top level.
    httplib::Result navigation(const std::string& code, const httplib::Headers& headers) {
        std::string path = text(constants::NavigationMethod);
        if (!code.empty()) {
            path += "?" + text(constants::NavigationCodeKey) + "=" + encode(code);
        }
        return client_->Get(path.c_str(), headers);
    }

    static httplib::Headers bearer(const std::string& token) {
        return {{"Authorization", text(constants::AuthorizationScheme) + " " + token}};
    }

    // Defaults match the page credential set in `start`.
    static httplib::Headers pageCredential(const std::string& user = "viewer",
                                           const std::string& password = "page secret") {
        return {httplib::make_basic_authentication_header(user, password)};
    }

    vantrel::testing::TempHome home_;
    std::filesystem::path dataFile_;
    std::unique_ptr<DemoPortal> portal_;
    std::unique_ptr<httplib::Client> client_;
};

TEST_F(DemoPortalTest, SignInAnswersTheProfileOnlyForTheConfiguredUser) {
    struct Case {
        const char* name;
        SignIn request;
        bool accepted;
    };
    // Each of these differs from an accepted request in exactly one field.
    SignIn wrongGrant{"ann", TrickyPassword};
    wrongGrant.grant = "token";
    SignIn wrongClient{"ann", TrickyPassword};
    wrongClient.client = "other";
    SignIn wrongVersion{"ann", TrickyPassword};
    wrongVersion.version = "0.9";
    // The last character ✓ takes 3 bytes in UTF-8, so `size() - 3` drops just that character; "p"
    // is what would remain if the password were cut at its first "&".
    const std::vector<Case> cases = {
        {"right credential, every special character encoded", {"ann", TrickyPassword}, true},
        {"wrong password", {"ann", "wrong"}, false},
        {"password cut at the separator", {"ann", "p"}, false},
        {"password with its last character missing", {"ann", TrickyPassword.substr(0, TrickyPassword.size() - 3)}, false},
        {"empty password", {"ann", ""}, false},
        {"wrong login", {"bob", TrickyPassword}, false},
        {"grant of another kind", wrongGrant, false},
        {"unknown client", wrongClient, false},
        {"unknown version", wrongVersion, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = signIn(c.request);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, c.accepted ? 200 : 401);
        const std::string cookie = result->get_header_value("Set-Cookie");
        // Every answer, refused ones included, sets the shared cookie with Path=/; `rfind(..., 0)
        // == 0` checks that the header starts with the cookie's name.
        EXPECT_EQ(cookie.rfind(text(constants::SharedCookieName) + "=", 0), 0u) << cookie;
        EXPECT_NE(cookie.find("Path=/"), std::string::npos) << cookie;

        json body = json::parse(result->body);
        ASSERT_TRUE(body.is_object());
        // A refused sign-in carries an error and no token.
        if (!c.accepted) {
            EXPECT_FALSE(body.contains(text(constants::LoginTokenJson))) << body;
            EXPECT_TRUE(body.contains("error"));
            continue;
        }
        EXPECT_FALSE(body.at(text(constants::LoginTokenJson)).get<std::string>().empty());
        // The profile comes from the data file's user, with the login echoed as `Value1`.
        EXPECT_EQ(body.at(text(constants::LoginValue1Json)), "ann");
        EXPECT_EQ(body.at(text(constants::LoginValue2Json)), "Ann Example");
        EXPECT_EQ(body.at(text(constants::LoginNumberJson)), 7);
        EXPECT_EQ(body.at(text(constants::LoginValue3Json)), "de-DE");
    }
}

TEST_F(DemoPortalTest, EverySignInGetsItsOwnTokenAndEachOneOpensTheNavigation) {
    std::string first = token();
    std::string second = token();
    // A second sign-in gets a new token, and the loop shows the first token still opens the
    // navigation.
    EXPECT_NE(first, second);
    for (const std::string& issued : {first, second}) {
        auto result = navigation("", bearer(issued));
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200);
    }
}

TEST_F(DemoPortalTest, NavigationAnswersTopLevelFoldersAndNothingForUnknownCodes) {
    auto headers = bearer(token());

    auto top = navigation("", headers);
    ASSERT_TRUE(top);
    ASSERT_EQ(top->status, 200);
    json entries = json::parse(top->body);
    // The two top-level entries come back in the order of the data file.
    ASSERT_EQ(entries.size(), 2u);
    // Every entry carries all seven members, as the app's records expect them.
    json folder = {{text(constants::EntryTitleJson), "reports"}, {text(constants::EntryCodeJson), "r"},
                   {text(constants::EntryPathJson), nullptr},    {text(constants::EntryKindJson), 0},
                   {text(constants::EntryExtraAJson), nullptr},  {text(constants::EntryCountJson), 1},
                   {text(constants::EntryExtraBJson), nullptr}};
    EXPECT_EQ(entries[0], folder);
    EXPECT_EQ(entries[1].at(text(constants::EntryTitleJson)), "Home");
    EXPECT_EQ(entries[1].at(text(constants::EntryKindJson)), 1);
    EXPECT_EQ(entries[1].at(text(constants::EntryPathJson)), "dash/home");
    EXPECT_EQ(entries[1].at(text(constants::EntryCountJson)), 2);

    auto children = navigation("r", headers);
    ASSERT_TRUE(children);
    json inFolder = json::parse(children->body);
    ASSERT_EQ(inFolder.size(), 1u);
    EXPECT_EQ(inFolder[0].at(text(constants::EntryPathJson)), "dash/weekly");
    // A child with no count in the file reports 0; its tags come back as ExtraA and its meta as
    // ExtraB.
    EXPECT_EQ(inFolder[0].at(text(constants::EntryCountJson)), 0);
    EXPECT_EQ(inFolder[0].at(text(constants::EntryExtraAJson)), json::array({"t"}));
    EXPECT_EQ(inFolder[0].at(text(constants::EntryExtraBJson)), json({{"series", {1, 2, 3}}}));

    // A code that does not exist, a page path used as a code, and a code in the wrong case each
    // give an empty array with status 200.
    for (const char* unknown : {"nope", "dash/home", "R"}) {
        auto none = navigation(unknown, headers);
        ASSERT_TRUE(none);
        EXPECT_EQ(none->status, 200);
        EXPECT_EQ(json::parse(none->body), json::array()) << unknown;
    }
}

TEST_F(DemoPortalTest, NavigationRefusesRequestsWithoutAnIssuedToken) {
    std::string issued = token();
    // Every one of these must be refused with 401. The suffixed token shows the match is exact,
    // and the "Basic" case shows the scheme is checked along with the token.
    const std::vector<std::pair<const char*, httplib::Headers>> cases = {
        {"no Authorization header", {}},
        {"token never issued", bearer("0123456789abcdef")},
        {"empty token", bearer("")},
        {"issued token under another scheme", {{"Authorization", "Basic " + issued}}},
        {"issued token with a suffix", bearer(issued + "x")},
    };
    for (const auto& [name, headers] : cases) {
        SCOPED_TRACE(name);
        auto result = navigation("", headers);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 401);
        json body = json::parse(result->body);
        EXPECT_TRUE(body.is_object() && body.contains("error")) << body;
    }
}

TEST_F(DemoPortalTest, PagesNeedThePageCredentialAndReadTheInjectedContext) {
    // /dash/weekly lies in the secured folder, so it is asked for with the page credential.
    auto shown = client_->Get("/dash/weekly", pageCredential());
    ASSERT_TRUE(shown);
    ASSERT_EQ(shown->status, 200);
    EXPECT_EQ(shown->get_header_value("Content-Type").rfind("text/html", 0), 0u);
    const std::string& html = shown->body;
    // The title is sent HTML-escaped, and its raw "<sales>" must not appear.
    EXPECT_NE(html.find("Weekly &lt;sales&gt; &amp; more"), std::string::npos);
    EXPECT_EQ(html.find("<sales>"), std::string::npos);
    // The page assigns the context expression to `context`, has a fallback text for a missing
    // context, and writes values with `.textContent`.
    EXPECT_NE(html.find("var context = " + DashboardPage::contextExpression() + ";"), std::string::npos);
    EXPECT_NE(html.find("no page context"), std::string::npos);
    EXPECT_NE(html.find(".textContent"), std::string::npos);
    for (std::string_view member : {constants::ContextTokenJson, constants::ContextValue1Json,
                                    constants::ContextValue2Json, constants::ContextNumberJson,
                                    constants::ContextValue3Json}) {
        // Each context member has an element with id "ctx-" plus the member's name.
        EXPECT_NE(html.find("id=\"ctx-" + text(member) + "\""), std::string::npos) << member;
    }
    // The page's password is never echoed into the page.
    EXPECT_EQ(html.find("page secret"), std::string::npos);

    // Each must be refused, a sign-in token included, because pages accept only the page
    // credential.
    const std::vector<std::pair<const char*, httplib::Headers>> refused = {
        {"no credential", {}},
        {"wrong password", pageCredential("viewer", "guess")},
        {"wrong user", pageCredential("ann", "page secret")},
        {"a sign-in token", bearer(token())},
    };
    for (const auto& [name, headers] : refused) {
        SCOPED_TRACE(name);
        auto result = client_->Get("/dash/weekly", headers);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 401);
        // The Basic challenge makes a browser ask for the credential; the refused body does not
        // leak the page's title.
        EXPECT_EQ(result->get_header_value("WWW-Authenticate").rfind("Basic realm=\"", 0), 0u);
        EXPECT_EQ(result->body.find("Weekly"), std::string::npos);
    }

    // An unknown path is 404 even with the right credential.
    auto missing = client_->Get("/dash/none", pageCredential());
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
}

TEST_F(DemoPortalTest, PagesOutsideTheSecuredFolderOpenWithoutCredentialAndEmbedASecondOrigin) {
    // Home is not in a secured folder, so it opens without a credential.
    auto shown = client_->Get("/dash/home");
    ASSERT_TRUE(shown);
    ASSERT_EQ(shown->status, 200);
    const std::string& html = shown->body;
    // The page's first script reads the context before anything of its own.
    const auto firstScript = html.find("<script>");
    ASSERT_NE(firstScript, std::string::npos);
    const auto capture = html.find("var context = " + DashboardPage::contextExpression() + ";");
    ASSERT_NE(capture, std::string::npos);
    EXPECT_LT(firstScript, html.find("</head>"));
    // The text between the first <script> and the capture holds no ";", so the capture is the
    // first statement of the first script, which sits in the head.
    const std::string before = html.substr(firstScript, capture - firstScript);
    EXPECT_EQ(before.find(';'), std::string::npos) << before;
    EXPECT_NE(html.find(text(DashboardPage::ReadyAttribute)), std::string::npos);
    // The app's post-load script reads the mark the page sets.
    EXPECT_NE(vantrel::ui::constants::PostLoadScript.find(DashboardPage::ReadyAttribute), std::string_view::npos);
    EXPECT_NE(html.find(text(DashboardPage::ReportPath)), std::string::npos);
    // A page asked for at 127.0.0.1 embeds a frame of its own origin and one from localhost, and the
    // other way round.
    const std::string port = std::to_string(portal_->port());
    // The same-origin frame is a relative address and the other one is absolute; "&" is written as
    // "&amp;" inside the attribute.
    EXPECT_NE(html.find("src=\"" + text(DashboardPage::FramePath) + "?page=dash/home&amp;frame=" +
                        text(DashboardPage::SameOriginFrame) + "\""),
              std::string::npos);
    EXPECT_NE(html.find("src=\"http://localhost:" + port + text(DashboardPage::FramePath) + "?page=dash/home&amp;frame=" +
                        text(DashboardPage::OtherOriginFrame) + "\""),
              std::string::npos);
    httplib::Client byName("localhost", portal_->port());
    auto byNameShown = byName.Get("/dash/home");
    ASSERT_TRUE(byNameShown);
    EXPECT_NE(byNameShown->body.find("src=\"http://127.0.0.1:" + port + text(DashboardPage::FramePath)),
              std::string::npos);

    // The page parameter decodes to "dash/home<b>", and the frame page must write it escaped.
    auto frame = client_->Get((text(DashboardPage::FramePath) + "?page=dash%2Fhome%3Cb%3E").c_str());
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->status, 200);
    EXPECT_NE(frame->body.find("var context = " + DashboardPage::contextExpression() + ";"), std::string::npos);
    EXPECT_NE(frame->body.find("dash/home&lt;b&gt;"), std::string::npos);
    EXPECT_EQ(frame->body.find("dash/home<b>"), std::string::npos);
}

TEST_F(DemoPortalTest, FiguresAreDrawnAsInlineSvgAndATableWithoutOutsideAddresses) {
    // Only the data file is rewritten, before the restarted portal reads it; the options stay as
    // the fixture set them.
    start([this](DemoPortalOptions&) {
        std::ofstream(dataFile_) << R"({"entries": [{ "title": "Cash", "path": "cash", "kind": 1,
            "meta": { "series": [50, -10, 40.5], "labels": ["Jan", "<Feb>"], "unit": "k" } }]})";
    });
    auto shown = client_->Get("/cash");
    ASSERT_TRUE(shown);
    ASSERT_EQ(shown->status, 200);
    const std::string& html = shown->body;
    EXPECT_NE(html.find("<svg id=\"bars\""), std::string::npos);
    EXPECT_NE(html.find("<svg id=\"total\""), std::string::npos);
    EXPECT_NE(html.find("class=\"bar negative\""), std::string::npos);
    // Labels as given, escaped, and numbered where the data has none.
    EXPECT_NE(html.find("<td>&lt;Feb&gt;</td><td>-10</td><td>-60</td>"), std::string::npos);
    EXPECT_NE(html.find("<td>#3</td><td>40.5</td><td>+50.5</td>"), std::string::npos);
    EXPECT_NE(html.find("<th>Total</th><th>80.5</th>"), std::string::npos);
    EXPECT_NE(html.find("Value (k)"), std::string::npos);
    // Nothing comes from another server: the only absolute address is the frame's.
    std::size_t from = 0;
    int absolute = 0;
    while ((from = html.find("http", from)) != std::string::npos) {
        EXPECT_EQ(html.compare(from, 17, "http://localhost:"), 0) << html.substr(from, 40);
        ++absolute;
        ++from;
    }
    EXPECT_EQ(absolute, 1);
}

TEST_F(DemoPortalTest, ContextReportsAreKeptAndLoggedWithoutTheToken) {
    std::vector<std::string> lines;
    // The context reports' lines; the portal logs every request besides.
    auto previous = vantrel::foundation::DiagnosticLog::setSink([&](std::string_view line) {
        if (line.find("page context") != std::string_view::npos) {
            lines.emplace_back(line);
        }
    });
    const std::string issued = token();
    auto post = [&](const json& body) {
        return client_->Post(text(DashboardPage::ReportPath).c_str(), body.dump(), "application/json");
    };
    json context = {{text(constants::ContextTokenJson), issued},     {text(constants::ContextValue1Json), "ann"},
                    {text(constants::ContextValue2Json), "Ann Example"}, {text(constants::ContextNumberJson), 7},
                    {text(constants::ContextValue3Json), nullptr}};
    // Three valid reports: the issued token, a token the portal never issued, and no context at
    // all.
    auto first = post({{"frame", "page"}, {"path", "dash/home"}, {"atStart", true}, {"context", context}});
    json forged = context;
    forged[text(constants::ContextTokenJson)] = "never-issued";
    auto second = post({{"frame", "frame"}, {"path", "dash/home"}, {"atStart", false}, {"context", forged}});
    auto none = post({{"frame", "page"}, {"path", "dash/weekly"}, {"atStart", false}, {"context", nullptr}});
    // Text that is not JSON, an array, a path that is a number and an atStart that is a string are
    // each refused with 400.
    for (const std::string& bad : {std::string("not json"), std::string("[]"),
                                   json({{"frame", "page"}, {"path", 3}, {"atStart", true}}).dump(),
                                   json({{"frame", "page"}, {"path", "p"}, {"atStart", "yes"}}).dump()}) {
        auto refused = client_->Post(text(DashboardPage::ReportPath).c_str(), bad, "application/json");
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 400) << bad;
    }
    // A body of 64 KiB is refused with 413.
    auto oversized = client_->Post(text(DashboardPage::ReportPath).c_str(), std::string(64 * 1024, ' '),
                                   "application/json");
    ASSERT_TRUE(oversized);
    EXPECT_EQ(oversized->status, 413);
    vantrel::foundation::DiagnosticLog::setSink(previous);

    for (const httplib::Result* result : {&first, &second, &none}) {
        ASSERT_TRUE(*result);
        EXPECT_EQ((*result)->status, 204);
    }
    auto reports = portal_->contextReports();
    // Only the three valid reports are kept, in the order they were posted; `host` is the address
    // the request was sent to.
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].frame, "page");
    EXPECT_EQ(reports[0].path, "dash/home");
    EXPECT_EQ(reports[0].host, "127.0.0.1:" + std::to_string(portal_->port()));
    EXPECT_TRUE(reports[0].atStart);
    EXPECT_EQ(reports[0].context, context);
    EXPECT_TRUE(reports[0].tokenIssued);
    EXPECT_EQ(reports[1].frame, "frame");
    EXPECT_FALSE(reports[1].atStart);
    EXPECT_FALSE(reports[1].tokenIssued);
    EXPECT_TRUE(reports[2].context.is_null());

    // One log line for each kept report. No line may contain either token, but a line does say
    // whether the portal issued the token.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("Ann Example"), std::string::npos);
    EXPECT_NE(lines[0].find("issued by this portal"), std::string::npos);
    EXPECT_NE(lines[1].find("unknown"), std::string::npos);
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find(issued), std::string::npos) << line;
        EXPECT_EQ(line.find("never-issued"), std::string::npos) << line;
    }
}

TEST_F(DemoPortalTest, PrefixesMoveTheMethodsAndThePages) {
    start([](DemoPortalOptions& options) {
        // Both forms are normalised so that the methods answer under "/portal/v2" and the pages
        // under "/views".
        options.apiPrefix = DemoPortalOptions::normalizePrefix("portal/v2/");
        options.pagesPrefix = DemoPortalOptions::normalizePrefix("/views");
    });
    auto prefixed = signIn({"ann", TrickyPassword}, "/portal/v2");
    ASSERT_TRUE(prefixed);
    EXPECT_EQ(prefixed->status, 200);
    auto bare = signIn({"ann", TrickyPassword});
    ASSERT_TRUE(bare);
    // Once a prefix is set, the bare addresses answer 404.
    EXPECT_EQ(bare->status, 404);

    auto page = client_->Get("/views/dash/home", pageCredential());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    auto unprefixedPage = client_->Get("/dash/home", pageCredential());
    ASSERT_TRUE(unprefixedPage);
    EXPECT_EQ(unprefixedPage->status, 404);
}

TEST(DemoDataTest, MalformedDataIsRefusedAtLoad) {
    // Each document breaks one rule of the data format, and loading it must throw `Error`.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"no entries", R"({"user": {}})"},
        {"folder without code", R"({"entries": [{"title": "a", "kind": 0}]})"},
        {"page without path", R"({"entries": [{"title": "a", "kind": 1}]})"},
        {"entry without title", R"({"entries": [{"kind": 1, "path": "p"}]})"},
        {"page with children", R"({"entries": [{"title": "a", "kind": 1, "path": "p", "children": []}]})"},
        {"folder code reused below", R"({"entries": [{"title": "a", "kind": 0, "code": "c",
            "children": [{"title": "b", "kind": 0, "code": "c"}]}]})"},
        {"page path reused", R"({"entries": [{"title": "a", "kind": 1, "path": "p"},
            {"title": "b", "kind": 1, "path": "p"}]})"},
        {"count that is text", R"({"entries": [{"title": "a", "kind": 1, "path": "p", "count": "3"}]})"},
        {"secured mark that is text", R"({"entries": [{"title": "a", "kind": 0, "code": "c", "secured": "yes"}]})"},
        {"page with a folder's mark", R"({"entries": [{"title": "a", "kind": 1, "path": "p", "secured": true}]})"},
    };
    for (const auto& [name, document] : cases) {
        SCOPED_TRACE(name);
        EXPECT_THROW(DemoData(json::parse(document)), vantrel::foundation::Error);
    }
}

// The shipped data is what the README's demo serves: every page it lists must
// be reachable through the navigation and served.
TEST(ShippedDemoDataTest, EveryListedPageIsReachableAndServed) {
    // Default options apart from the page password, so the portal serves its shipped data and its
    // default sign-in user.
    DemoPortalOptions options;
    options.port = 0;
    options.pagePassword = "page secret";
    DemoPortal portal(options);
    portal.start();
    httplib::Client client("127.0.0.1", portal.port());
    client.set_url_encode(false);

    auto signedIn = client.Post((text(constants::SignInMethod) + "?" +
                                 SignIn{options.user, options.password}.query()).c_str());
    ASSERT_TRUE(signedIn);
    ASSERT_EQ(signedIn->status, 200);
    httplib::Headers headers = {{"Authorization", text(constants::AuthorizationScheme) + " " +
                                 json::parse(signedIn->body).at(text(constants::LoginTokenJson)).get<std::string>()}};

    // A depth-first walk with a stack of folder codes, starting from the top level (empty code);
    // each folder's code is pushed and each page is fetched.
    std::vector<std::string> pending = {""};
    std::set<std::string> titles;
    int pages = 0;
    int securedPages = 0;
    int openPages = 0;
    while (!pending.empty()) {
        std::string code = pending.back();
        pending.pop_back();
        std::string path = text(constants::NavigationMethod) +
                           (code.empty() ? "" : "?" + text(constants::NavigationCodeKey) + "=" + encode(code));
        auto level = client.Get(path.c_str(), headers);
        ASSERT_TRUE(level);
        ASSERT_EQ(level->status, 200);
        for (const json& entry : json::parse(level->body)) {
            titles.insert(entry.at(text(constants::EntryTitleJson)).get<std::string>());
            if (entry.at(text(constants::EntryKindJson)) == 0) {
                pending.push_back(entry.at(text(constants::EntryCodeJson)).get<std::string>());
                continue;
            }
            ++pages;
            std::string page = "/" + entry.at(text(constants::EntryPathJson)).get<std::string>();
            // Every page must open with the page credential.
            auto shown = client.Get(page.c_str(), {httplib::make_basic_authentication_header("viewer", "page secret")});
            ASSERT_TRUE(shown);
            EXPECT_EQ(shown->status, 200) << page;
            auto bare = client.Get(page.c_str());
            ASSERT_TRUE(bare);
            // Fetched again without a credential: a 401 counts the page as secured, and any other
            // status counts it as open.
            ++(bare->status == 401 ? securedPages : openPages);
        }
    }
    EXPECT_GE(pages, 5);
    // One folder's pages need the page credential, the others open without it.
    EXPECT_GE(securedPages, 1);
    EXPECT_GE(openPages, 1);
    // Lower- and upper-case first letters both occur, so the app's ordering shows.
    EXPECT_TRUE(std::any_of(titles.begin(), titles.end(), [](const std::string& t) { return std::islower(t[0]); }));
    EXPECT_TRUE(std::any_of(titles.begin(), titles.end(), [](const std::string& t) { return std::isupper(t[0]); }));
}

// What tools/run-demo prints: a page a browser can open with the page
// credential, and what to do when the port is taken.
TEST(ShippedDemoDataTest, OnePageOpensInABrowserAndABusyPortSaysWhatToDo) {
    DemoPortalOptions options;
    options.port = 0;
    options.pagePassword = "page secret";
    DemoPortal portal(options);
    portal.start();
    const std::string page = portal.pageAddress();
    // The printed page address is the portal's address followed by "/" and a path.
    ASSERT_EQ(page.rfind(portal.address() + "/", 0), 0u) << page;
    httplib::Client browser(portal.address());
    // Only the path part after the portal's address is requested.
    auto shown = browser.Get(page.substr(portal.address().size()),
                             {httplib::make_basic_authentication_header("viewer", "page secret")});
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->status, 200);

    // A second portal on the port already taken must fail to start with an error that names
    // VANTREL_DEMO_PORT.
    DemoPortalOptions samePort = options;
    samePort.port = portal.port();
    DemoPortal second(samePort);
    try {
        second.start();
        ADD_FAILURE() << "a second portal served on a taken port";
    } catch (const vantrel::foundation::Error& error) {
        EXPECT_NE(std::string(error.what()).find("VANTREL_DEMO_PORT"), std::string::npos) << error.what();
    }
}

} // namespace
