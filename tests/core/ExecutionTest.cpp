/*
 * Exercises API request execution and the gateway's sign-in against loopback portals, on top of
 * CoreFixture. The first group checks what each request kind sends and keeps (forms, bearer
 * header, cookies), that execution does not need the caller to keep the request, and that each
 * failure, whether a refused connection, an unreadable or misshaped body or a reply echoing the
 * address, gives no result, one failure alert and one report quoting neither the password nor its
 * encoded form. The GatewayTest group checks that LoginAsync raises Busy and Changed and keeps or
 * forgets the token and the current login as each sign-in succeeds or fails.
 */
#include "app/AppConstants.h"
#include "core/CoreConstants.h"
#include "core/CredentialsRequest.h"
#include "core/FilteredRequest.h"
#include "core/GatewayVM.h"
#include "core/LoginResult.h"
#include "core/ServerMethodRequest.h"
#include "tests/core/CoreFixture.h"
#include "tests/core/RawPortal.h"
#include "tests/support/TextFile.h"

using namespace vantrel;
using namespace vantrel::core;
using vantrel::testing::AlertSeen;

namespace {

// The two alerts the tests expect, built from the same constants the code under test shows them
// with.
const AlertSeen failureAlert{std::string(ui::constants::AlertTitle), std::string(constants::RequestFailedMessage)};
const AlertSeen offlineAlert{std::string(ui::constants::AlertTitle), std::string(ui::constants::OfflineMessage)};

// Counts how often the address is composed, by the request and by the copy
// its execution works on.
template <typename Base>
class CountingRequest : public Base {
public:
    using Base::Base;
    // Held through shared_ptr so the copy made by Clone shares one counter with the original, and
    // calls made on that copy are counted here.
    std::shared_ptr<int> urlCalls = std::make_shared<int>(0);
    std::string Url() const override {
        ++*urlCalls;
        return Base::Url();
    }
    // Clone copies this derived type, so the copy keeps overriding Url and counting.
    std::unique_ptr<IApiRequest> Clone() const override { return std::make_unique<CountingRequest>(*this); }
};

class ExecutionTest : public vantrel::testing::CoreFixture {
protected:
    void signedIn(const std::string& token) {
        auto login = std::make_shared<LoginResult>();
        login->Token = token;
        // Installs a login whose token requests use for their bearer header, without a sign-in
        // round trip.
        NetworkContext::SetCurrentLogin(login);
    }

    void expectOneFailureWithoutSecrets() {
        EXPECT_EQ(alerts(), std::vector<AlertSeen>{failureAlert});
        auto reports = reportTexts();
        ASSERT_EQ(reports.size(), 1u);
        // Both the report and the alert text are searched for the encoded password prefix, the raw
        // password and the form key that would precede it.
        for (const auto& text : {reports[0], alerts()[0].message}) {
            EXPECT_EQ(text.find("p%26"), std::string::npos) << text;
            EXPECT_EQ(text.find(password()), std::string::npos) << text;
            EXPECT_EQ(text.find("password="), std::string::npos) << text;
        }
    }
};

} // namespace

TEST_F(ExecutionTest, ThreeFormsAndTheHeaderThatStays) {
    portal_.answerJson("/api/signin", R"({"token": "t1"})");
    portal_.answerJson("/api/navigation", "[]");
    portal_.answerJson("/api/ping", "{}");

    CountingRequest<CredentialsRequest> signIn;
    ASSERT_TRUE(await(signIn.ExecuteAsync()));
    // The counts 3, 4 and 4 pin how often each request kind composes its address across the
    // request and its execution copy.
    EXPECT_EQ(*signIn.urlCalls, 3);

    signedIn("t1");
    // No filter value, an empty list and true; every navigation request in this file is built with
    // these same arguments.
    CountingRequest<FilteredRequest> navigation(std::nullopt, std::vector<std::string>{}, true);
    ASSERT_TRUE(await(navigation.ExecuteAsync()));
    EXPECT_EQ(*navigation.urlCalls, 4);

    CountingRequest<ServerMethodRequest> ping;
    ASSERT_TRUE(await(ping.ExecuteAsync()));
    EXPECT_EQ(*ping.urlCalls, 4);

    // A later sign-in carries the header the navigation request left behind.
    ASSERT_TRUE(await(CredentialsRequest().ExecuteAsync()));

    auto seen = portal_.received();
    // Four requests in order: sign-in, navigation, ping and the second sign-in.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].method, "POST");
    // The sign-in body is empty: its credentials travel as parameters, which the password test
    // reads.
    EXPECT_EQ(seen[0].body, "");
    EXPECT_EQ(seen[0].authorization, "");
    EXPECT_EQ(seen[1].method, "GET");
    EXPECT_EQ(seen[1].authorization, "Bearer t1");
    EXPECT_EQ(seen[2].method, "POST");
    EXPECT_EQ(seen[2].body, "{}");
    EXPECT_EQ(seen[2].contentType, "application/json; charset=utf-8");
    // The client cookie is kept for its own fixed domain, not for the user's server.
    EXPECT_EQ(seen[2].cookie.find("PortalClient"), std::string::npos) << seen[2].cookie;
    auto kept = NetworkContext::Cookies()->cookiesFor("https://localhost/");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].name, "PortalClient");
    EXPECT_EQ(kept[0].value, "https://localhost");
    EXPECT_EQ(seen[3].authorization, "Bearer t1");
    EXPECT_TRUE(alerts().empty());
}

TEST_F(ExecutionTest, TheCallerNeedNotKeepTheRequestUntilTheAnswer) {
    portal_.answerJson("/api/signin", R"({"token": "t"})");
    auto request = std::make_unique<CredentialsRequest>();
    auto pending = request->ExecuteAsync();
    request.reset();
    // The request is destroyed before the answer arrives and the result still comes, so execution
    // must not depend on the caller's object.
    auto result = await(std::move(pending));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->Token, "t");
}

TEST_F(ExecutionTest, PasswordArrivesWholeAndNothingIsSentWithoutASignIn) {
    portal_.answerJson("/api/signin", R"({"token": "t"})");
    ASSERT_TRUE(await(CredentialsRequest().ExecuteAsync()));
    auto seen = portal_.received();
    ASSERT_EQ(seen.size(), 1u);
    // The password is compared after the portal decodes it, so every special character must have
    // been escaped and come back unchanged; the count check rules out a second password parameter.
    EXPECT_EQ(seen[0].params.find("password")->second, password());
    EXPECT_EQ(seen[0].params.find("login")->second, "ann");
    EXPECT_EQ(seen[0].params.find("grant")->second, "password");
    EXPECT_EQ(seen[0].params.count("password"), 1u);

    // A navigation request before any sign-in cannot be authorised: nothing is sent.
    EXPECT_FALSE(await(FilteredRequest(std::nullopt, {}, true).ExecuteAsync()));
    // Still one: the navigation request never reached the portal, yet it fails with the usual
    // alert.
    EXPECT_EQ(portal_.count(), 1u);
    EXPECT_EQ(alerts(), std::vector<AlertSeen>{failureAlert});
}

TEST_F(ExecutionTest, SharedCookieIsTheLastMatchAndStaysWithoutOne) {
    // Before any request the shared cookie holds the initial value, and a sign-in whose answer
    // sets no cookie leaves it that way.
    EXPECT_EQ(NetworkContext::SharedCookie().value, constants::InitialCookieValue);
    portal_.answerJson("/api/signin", R"({"token": "t"})");
    ASSERT_TRUE(await(CredentialsRequest().ExecuteAsync()));
    EXPECT_EQ(NetworkContext::SharedCookie().value, constants::InitialCookieValue);

    portal_.on("/api/navigation", [](const httplib::Request&, httplib::Response& response) {
        response.set_header("Set-Cookie", "PortalSession=wide; Path=/");
        // Two cookies of one name with different paths, both of which match /api/navigation.
        response.set_header("Set-Cookie", "PortalSession=narrow; Path=/api");
        response.set_content("not json", "text/plain");
    });
    signedIn("t");
    // The body fails to convert, yet the cookie taken before that stays.
    EXPECT_FALSE(await(FilteredRequest(std::nullopt, {}, true).ExecuteAsync()));
    auto expected = NetworkContext::Cookies()->cookiesFor("http://" + portal_.host() + "/api/navigation");
    ASSERT_EQ(expected.size(), 2u);
    // The shared cookie equals the last of the matching cookies the store returns, and it is taken
    // even though the request then fails.
    EXPECT_EQ(NetworkContext::SharedCookie().value, expected.back().value);
    EXPECT_EQ(NetworkContext::SharedCookie().name, "PortalSession");
}

TEST_F(ExecutionTest, EachFailureGivesOneAlertOneReportAndNoResult) {
    struct Case {
        const char* name;
        std::function<void(vantrel::testing::TestPortal&)> answer;
    };
    Case cases[] = {
        {"not json", [](auto& portal) { portal.answerJson("/api/signin", "<html>oops</html>"); }},
        {"wrong shape", [](auto& portal) { portal.answerJson("/api/signin", R"([{"token": 1}])"); }},
        // A cut-off answer that echoes the address: the parser's own message would quote it.
        {"cut-off echo",
         [](auto& portal) {
             portal.on("/api/signin", [](const httplib::Request& request, httplib::Response& response) {
                 response.set_content(R"({"error": "no route for )" + request.target, "application/json");
             });
         }},
        {"refused", [](auto&) {}},
    };
    // Each case gets its own portal and starts from an empty report spool, no recorded alerts and
    // nothing presented, so each can expect exactly one alert and one report.
    for (auto& test : cases) {
        SCOPED_TRACE(test.name);
        vantrel::testing::TestPortal portal;
        test.answer(portal);
        if (std::string(test.name) == "refused") {
            // Port 1 on loopback, where this case expects the connection to be refused; the other
            // connection settings stay as they were.
            core::ConnectionInfo::SetServer("127.0.0.1:1");
        } else {
            connectTo(portal);
        }
        reporting::ReportingClient::resetForTesting();
        std::filesystem::remove_all(reporting::ReportingClient::spoolDirectory());
        root_->requested.clear();
        // The previous case's failure alert may still be on screen; it is dismissed so this case's
        // alert can be presented.
        if (root_->presentedViewController()) {
            root_->dismissViewControllerAnimated(false, nullptr);
        }
        EXPECT_FALSE(await(CredentialsRequest().ExecuteAsync()));
        expectOneFailureWithoutSecrets();
    }
}

// A portal that echoes the sign-in address (password included) into each place
// a server can put text: no error text may quote it back.
TEST_F(ExecutionTest, NoFailureQuotesWhatTheServerSent) {
    struct Case {
        const char* name;
        std::function<std::string(const std::string& echo)> answer;
    };
    // Builds a whole raw HTTP reply; Content-Length is taken from the body so the client reads
    // exactly what is given, and Connection: close ends the exchange.
    const auto answer = [](const std::string& statusLine, const std::string& headers, const std::string& body) {
        return "HTTP/1.1 " + statusLine + "\r\n" + headers + "Content-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body;
    };
    // The echo goes into the charset, the reason phrase of a 500, a header beside a cut-off JSON
    // body, a cut-off JSON body of its own, and a redirect target on port 1; each must fail
    // without quoting it.
    const Case cases[] = {
        {"charset",
         [&](const std::string& echo) {
             return answer("200 OK", "Content-Type: application/json; charset=" + echo + "\r\n", "{}");
         }},
        {"reason phrase",
         [&](const std::string& echo) { return answer("500 " + echo, "Content-Type: text/plain\r\n", "oops"); }},
        {"header",
         [&](const std::string& echo) {
             return answer("200 OK", "X-Request: " + echo + "\r\nContent-Type: application/json\r\n", "{\"a\": ");
         }},
        {"body", [&](const std::string& echo) { return answer("200 OK", "", "[\"" + echo + "\", " + echo); }},
        {"redirect",
         [&](const std::string& echo) {
             return answer("302 Found", "Location: http://127.0.0.1:1" + echo + "\r\n", "");
         }},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        vantrel::testing::RawPortal portal(test.answer);
        // Only the server changes; protocol, login and password stay from the fixture's SetUp, so
        // the sign-in address still carries the password.
        core::ConnectionInfo::SetServer(portal.host());
        reporting::ReportingClient::resetForTesting();
        std::filesystem::remove_all(reporting::ReportingClient::spoolDirectory());
        root_->requested.clear();
        if (root_->presentedViewController()) {
            root_->dismissViewControllerAnimated(false, nullptr);
        }
        EXPECT_FALSE(await(CredentialsRequest().ExecuteAsync()));
        expectOneFailureWithoutSecrets();
    }
}

// An unread member nested 150 000 levels deep (300 KB) once overflowed the
// stack; such an answer is refused like any other unreadable one.
TEST_F(ExecutionTest, ADeeplyNestedAnswerIsAFailureNotACrash) {
    signedIn("t");
    // 150 000 opening and 150 000 closing brackets make the 300 000 characters of the nested
    // member.
    const std::size_t depth = 150000;
    portal_.answerJson("/api/navigation",
                       R"([{"title": "x", "tags": )" + std::string(depth, '[') + std::string(depth, ']') + "}]");
    EXPECT_FALSE(await(FilteredRequest(std::nullopt, {}, true).ExecuteAsync()));
    EXPECT_EQ(alerts(), std::vector<AlertSeen>{failureAlert});
    EXPECT_EQ(reportTexts().size(), 1u);

    // Within the limit, whatever the unread members hold arrives whole.
    const std::string nested = std::string(100, '[') + std::string(100, ']');
    vantrel::testing::TestPortal within;
    // meta holds a string that looks like the start of JSON, and it must come through as plain
    // text.
    within.answerJson("/api/navigation", R"([{"title": "x", "tags": )" + nested + R"(, "meta": "[{"}])");
    // The token installed above is kept; only the server changes.
    connectTo(within);
    auto list = await(FilteredRequest(std::nullopt, {}, true).ExecuteAsync());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ((*list)[0]->ExtraA.dump(), nested);
    EXPECT_EQ((*list)[0]->ExtraB, "[{");
}

TEST_F(ExecutionTest, ErrorStatusWithAConvertibleBodyIsAResult) {
    portal_.on("/api/signin", [](const httplib::Request&, httplib::Response& response) {
        // A 401 whose body converts still counts as a result: the token is simply absent and no
        // alert is shown.
        response.status = 401;
        response.set_content(R"({"error": "wrong password"})", "application/json");
    });
    auto result = await(CredentialsRequest().ExecuteAsync());
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->Token.has_value());
    EXPECT_TRUE(alerts().empty());
}

TEST_F(ExecutionTest, OfflineWarnsThenSendsAnyway) {
    // Connectivity reports offline, yet the request is still sent once and succeeds, after the
    // offline alert.
    net::Connectivity::overrideForTesting(false);
    portal_.answerJson("/api/signin", R"({"token": "t"})");
    EXPECT_TRUE(await(CredentialsRequest().ExecuteAsync()));
    EXPECT_EQ(portal_.count(), 1u);
    EXPECT_EQ(alerts(), std::vector<AlertSeen>{offlineAlert});
}

class GatewayTest : public vantrel::testing::CoreFixture {};

TEST_F(GatewayTest, FailureAndSuccessReplaceEachOther) {
    auto gateway = std::make_shared<GatewayVM>();
    std::vector<std::string> events;
    // Busy and Changed are recorded in order, with the token held when Changed fires, to show when
    // each is raised.
    gateway->Busy = [&](ViewModelBase&) { events.push_back("busy"); };
    gateway->Changed = [&](ViewModelBase&) {
        events.push_back(std::string("changed:") + (gateway->Token ? *gateway->Token : "none"));
    };

    // Offline and refused: the offline alert, then the failure alert, none kept.
    net::Connectivity::overrideForTesting(false);
    gateway->Configure("127.0.0.1:1", "ann", password(), "", "", "http://");
    auto failed = gateway->LoginAsync();
    // Only Busy so far: LoginAsync hands back its task at the first wait, before the outcome is
    // known.
    EXPECT_EQ(events, std::vector<std::string>{"busy"});  // returned at its first wait
    await(std::move(failed));
    EXPECT_EQ(events, (std::vector<std::string>{"busy", "changed:none"}));
    // The offline warning comes first, then the refused connection gives the failure alert.
    EXPECT_EQ(alerts(), (std::vector<AlertSeen>{offlineAlert, failureAlert}));
    EXPECT_FALSE(NetworkContext::CurrentLogin());
    // Connectivity goes back online for the rest of the test.
    net::Connectivity::overrideForTesting(true);

    portal_.answerJson("/api/signin", R"({"token": "t9", "userName": "ann", "userId": 7})");
    gateway->Configure(portal_.host(), "ann", password(), "", "", "http://");
    await(gateway->LoginAsync());
    EXPECT_EQ(gateway->Token, "t9");
    ASSERT_TRUE(NetworkContext::CurrentLogin());
    // The answer's userId lands in the current login's Number.
    EXPECT_EQ(NetworkContext::CurrentLogin()->Number, 7);

    // A failed sign-in after a good one forgets both.
    gateway->Configure("127.0.0.1:1", "ann", password(), "", "", "http://");
    await(gateway->LoginAsync());
    EXPECT_FALSE(gateway->Token);
    EXPECT_FALSE(NetworkContext::CurrentLogin());
    EXPECT_EQ(events.back(), "changed:none");
}

// A full disk or a read-only state folder: the failed sign-in still ends as
// any other, Changed raised and the earlier token forgotten.
TEST_F(GatewayTest, ASignInEndsEvenWhenItsReportCannotBeWritten) {
    portal_.answerJson("/api/signin", R"({"token": "t1"})");
    auto gateway = std::make_shared<GatewayVM>();
    int changed = 0;
    gateway->Changed = [&](ViewModelBase&) { ++changed; };
    gateway->Configure(portal_.host(), "ann", "pw", "", "", "http://");
    await(gateway->LoginAsync());
    ASSERT_EQ(gateway->Token, "t1");

    // The state folder is replaced by a plain file, so the failure report cannot be written there.
    std::filesystem::remove_all(home_.stateHome());
    vantrel::testing::TextFile::write(home_.stateHome(), "not a folder");
    gateway->Configure("127.0.0.1:1", "ann", "pw", "", "", "http://");
    EXPECT_NO_THROW(await(gateway->LoginAsync()));
    // Two Changed events, one for each sign-in; the only alert is the second sign-in's failure,
    // since the first succeeded while online.
    EXPECT_EQ(changed, 2);
    EXPECT_FALSE(gateway->Token);
    EXPECT_FALSE(NetworkContext::CurrentLogin());
    EXPECT_EQ(alerts(), std::vector<AlertSeen>{failureAlert});
}

TEST_F(GatewayTest, WithoutCallbacksTheOutcomeIsStillKept) {
    portal_.answerJson("/api/signin", R"({"userName": "ann"})");
    GatewayVM gateway;
    gateway.Configure(portal_.host(), "ann", "pw", "", "", "http://");
    await(gateway.LoginAsync());
    EXPECT_FALSE(gateway.Token);  // an answer without a token counts as no sign-in for the screen
    ASSERT_TRUE(NetworkContext::CurrentLogin());  // but it is kept all the same
    // The answer's userName lands in Value1.
    EXPECT_EQ(NetworkContext::CurrentLogin()->Value1, "ann");
}
