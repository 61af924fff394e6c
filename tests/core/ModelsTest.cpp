/*
 * Checks the addresses built from the process-wide ConnectionInfo values, and the small view-model
 * rules around them. The tests cover the suffix rule, navigation and sign-in queries with their
 * escaping, IDNA hosts and percent-encoded paths, errors raised on an unusable base, when
 * DashboardVM captures its address, single-slot callbacks, and how ListVM makes nodes and removes
 * duplicates. ConnectionInfo is shared by every request type, so the fixture resets it and sets a
 * known base before each test, and a test that changes a value only affects addresses composed
 * after that change.
 */
#include "core/ConnectionInfo.h"
#include "core/CredentialsRequest.h"
#include "core/DashboardVM.h"
#include "core/FilteredRequest.h"
#include "core/ListVM.h"
#include "core/NodeVM.h"
#include "platform/foundation/Error.h"

#include <gtest/gtest.h>

using namespace vantrel::core;
using vantrel::foundation::Error;

namespace {

class ModelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ConnectionInfo::ResetForTesting();
        ConnectionInfo::SetProtocol("https://");
        ConnectionInfo::SetServer("portal.example.org");
        ConnectionInfo::SetServerSuffixA("");
        ConnectionInfo::SetServerSuffixB("");
        ConnectionInfo::SetLogin("ann");
        ConnectionInfo::SetPassword("secret");
    }
};

std::string queryOf(const std::string& address) {
    auto question = address.find('?');
    return question == std::string::npos ? "" : address.substr(question + 1);
}

} // namespace

TEST_F(ModelsTest, SuffixRule) {
    // The empty suffix reads back empty, and any other suffix reads back with one leading slash: "
    // " reads as "/ " and "portal" as "/portal".
    const std::pair<std::string, std::string> cases[] = {{"", ""}, {" ", "/ "}, {"portal", "/portal"}};
    for (const auto& [stored, read] : cases) {
        ConnectionInfo::SetServerSuffixA(stored);
        EXPECT_EQ(ConnectionInfo::ServerSuffixA(), read) << "'" << stored << "'";
        ConnectionInfo::SetServerSuffixA(stored);  // setting again never doubles the prefix
        EXPECT_EQ(ConnectionInfo::ServerSuffixA(), read);
    }
}

TEST_F(ModelsTest, NavigationAddressCarriesTheCodeOnlyWhenThereIsOne) {
    EXPECT_EQ(FilteredRequest(std::nullopt, {}, true).Url(), "https://portal.example.org/api/navigation");
    EXPECT_EQ(FilteredRequest("", {}, true).Url(), "https://portal.example.org/api/navigation");
    // An absent code and an empty code both leave the query off. For "f 1/&x" the space becomes
    // %20, the slash %2F and the ampersand %26.
    EXPECT_EQ(FilteredRequest("f 1/&x", {}, true).Url(),
              "https://portal.example.org/api/navigation?code=f%201%2F%26x");

    ConnectionInfo::SetServerSuffixA("tenant");
    EXPECT_EQ(FilteredRequest("7", {}, true).Url(), "https://portal.example.org/tenant/api/navigation?code=7");
}

TEST_F(ModelsTest, SignInAddressSendsFivePairsInOrderWithEscapedValues) {
    ConnectionInfo::SetPassword("p&=#+% é");
    CredentialsRequest request;
    // The five pairs always come in the order grant, login, password, client, version. Each
    // reserved character is escaped: & as %26, = as %3D, # as %23, + as %2B, % as %25, space as
    // %20, and é as its UTF-8 bytes %C3%A9.
    EXPECT_EQ(queryOf(request.Url()),
              "grant=password&login=ann&password=p%26%3D%23%2B%25%20%C3%A9&client=vantrel&version=1.0");

    // Login and password are fixed at construction; the server is read at every call.
    ConnectionInfo::SetLogin("bob");
    ConnectionInfo::SetServer("other.example.org");
    EXPECT_EQ(request.Url().rfind("https://other.example.org/api/signin?", 0), 0u);
    EXPECT_NE(request.Url().find("login=ann&"), std::string::npos);

    ConnectionInfo::SetPassword("");
    // An empty password still sends the password pair, with an empty value.
    EXPECT_NE(CredentialsRequest().Url().find("&password=&"), std::string::npos);
}

// Hosts go through IDNA and suffixes and page paths are encoded, for the
// request addresses and the page addresses alike.
TEST_F(ModelsTest, InternationalHostsAndAwkwardSuffixesMakeAddresses) {
    struct Case {
        const char* server;
        const char* suffix;
        const char* path;
        const char* api;
        const char* page;
    };
    // Each case traces one rule. The host is lowercased and IDNA-encoded, and the port is kept. A
    // space in the suffix is encoded. An existing "%20" in the suffix is kept while "ä" is
    // encoded. A bare "%" in the path becomes %25. An IPv6 literal keeps its brackets. A path
    // written into the server itself is encoded and placed before the API path.
    const Case cases[] = {
        {"bücher.example", "", "dash/sales", "https://xn--bcher-kva.example/api/navigation",
         "https://xn--bcher-kva.example/dash/sales"},
        {"BÜCHER.example:8443", "my tenant", "dash/größe", "https://xn--bcher-kva.example:8443/my%20tenant/api/navigation",
         "https://xn--bcher-kva.example:8443/my%20tenant/dash/gr%C3%B6%C3%9Fe"},
        {"portal.example.org", "täst/a%20b", "50% off", "https://portal.example.org/t%C3%A4st/a%20b/api/navigation",
         "https://portal.example.org/t%C3%A4st/a%20b/50%25%20off"},
        {"[::1]:8080", "", "p", "https://[::1]:8080/api/navigation", "https://[::1]:8080/p"},
        {"portal.example.org/münchen", "", "p", "https://portal.example.org/m%C3%BCnchen/api/navigation",
         "https://portal.example.org/m%C3%BCnchen/p"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.server);
        ConnectionInfo::SetServer(c.server);
        ConnectionInfo::SetServerSuffixA(c.suffix);
        // Both suffixes get the same value, so the request address and the page address are built
        // on the same base.
        ConnectionInfo::SetServerSuffixB(c.suffix);
        EXPECT_EQ(FilteredRequest(std::nullopt, {}, true).Url(), c.api);
        DashboardVM page("t", c.path);
        ASSERT_TRUE(page.Request());
        EXPECT_EQ(page.Request()->absoluteString(), c.page);
    }
}

TEST_F(ModelsTest, UnparsableBaseMakesTheAddressFail) {
    // The five servers are a space, an empty string, a port that is not a number, brackets around
    // a non-IPv6 value, and a backslash. For each one Url throws Error with the fixed message.
    for (const char* server : {"bad host", "", "portal:80a", "[not-v6]", "a\\b"}) {
        SCOPED_TRACE(server);
        ConnectionInfo::SetServer(server);
        try {
            (void)FilteredRequest(std::nullopt, {}, true).Url();
            ADD_FAILURE() << "an address was made";
        } catch (const Error& error) {
            EXPECT_EQ(error.message(), "the server is not a host name (with an optional port)");
        }
        if (*server) {
            // DashboardVM is checked only for the non-empty servers. For those it does not throw;
            // it just has no request.
            EXPECT_FALSE(DashboardVM("t", "p").Request());
        }
    }
    // An empty protocol makes the sign-in address fail as well.
    ConnectionInfo::SetProtocol("");
    ConnectionInfo::SetServer("portal.example.org");
    EXPECT_THROW(CredentialsRequest().Url(), Error);
}

TEST_F(ModelsTest, DashboardAddressIsComposedOnceFromThePageSuffix) {
    // DashboardVM uses only suffix B; suffix A is ignored for pages.
    ConnectionInfo::SetServerSuffixA("api-only");
    ConnectionInfo::SetServerSuffixB("pages");
    DashboardVM page("Sales", "dash/sales");
    EXPECT_EQ(page.Title(), "Sales");
    EXPECT_EQ(page.Key(), "dash/sales");
    ASSERT_TRUE(page.Request());
    EXPECT_EQ(page.Request()->absoluteString(), "https://portal.example.org/pages/dash/sales");

    // The page composed its address when it was built, so changing the server later leaves its
    // request unchanged. A page built after the change does use the new server.
    ConnectionInfo::SetServer("elsewhere.example.org");
    EXPECT_EQ(page.Request()->absoluteString(), "https://portal.example.org/pages/dash/sales");
    EXPECT_EQ(page.CurrentRequest()->URL()->absoluteString(), "https://portal.example.org/pages/dash/sales");

    ConnectionInfo::SetServerSuffixB("");
    EXPECT_EQ(DashboardVM("t", "p").Request()->absoluteString(), "https://elsewhere.example.org/p");

    // Cleanup drops the request, a second Cleanup is allowed, and CurrentRequest then throws
    // instead of returning nothing.
    page.Cleanup();
    EXPECT_FALSE(page.Request());
    page.Cleanup();
    EXPECT_THROW(page.CurrentRequest(), Error);

    ConnectionInfo::SetServer("no such host");
    DashboardVM broken("t", "p");
    EXPECT_FALSE(broken.Request());
    EXPECT_THROW(broken.CurrentRequest(), Error);
}

TEST_F(ModelsTest, CallbacksAreSingleAndCleanupDropsThem) {
    DashboardVM page("t", "p");
    int first = 0;
    int second = 0;
    page.Busy = [&](ViewModelBase&) { ++first; };
    // Busy holds a single callback, so the second assignment replaces the first and does not add
    // to it.
    page.Busy = [&](ViewModelBase&) { ++second; };
    page.Busy(page);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    page.Cleanup();
    EXPECT_FALSE(page.Busy);
    EXPECT_FALSE(page.Changed);
}

TEST_F(ModelsTest, ListNodesAreFreshEqualByValueAndFollowKeys) {
    ListVM<DashboardVM> list;
    EXPECT_TRUE(list.Nodes().empty());
    auto a = std::make_shared<DashboardVM>("A", "a");
    auto b = std::make_shared<DashboardVM>("B", "b");
    auto c = std::make_shared<DashboardVM>("C", "c");
    list.Add(a);
    list.Add(b);
    list.Add(c);

    // Each call to Nodes builds new node objects. Each node's Child is the same page pointer held
    // in Items, and two calls give nodes that are distinct but Equals.
    auto first = list.Nodes();
    auto again = list.Nodes();
    ASSERT_EQ(first.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(first[i]->Child, list.Items[i]);
        EXPECT_NE(first[i], again[i]);
        EXPECT_TRUE(first[i]->Equals(*again[i]));
    }

    // A node keeps the title it was made with, while its key follows the page.
    a->SetTitle("A2");
    a->SetKey("a2");
    EXPECT_EQ(first[0]->Title, "A");
    // The node copied the page title when it was made, but Key reads through to the page and so
    // follows the change to "a2".
    EXPECT_EQ(first[0]->Key(), "a2");

    // Equal by title and key even over different pages; equal keys alone are not enough.
    NodeVM x("T", std::make_shared<DashboardVM>("T", "k"));
    NodeVM y("T", std::make_shared<DashboardVM>("other", "k"));
    NodeVM z("U", std::make_shared<DashboardVM>("T", "k"));
    // Equals compares the node title and the page key. The page titles play no part, and the same
    // key under a different node title is not equal.
    EXPECT_TRUE(x.Equals(y));
    EXPECT_FALSE(x.Equals(z));
}

TEST_F(ModelsTest, ListAddsDuplicatesAndRemovesOnlyTheFirst) {
    ListVM<DashboardVM> list;
    auto page = std::make_shared<DashboardVM>("A", "a");
    auto other = std::make_shared<DashboardVM>("A", "a");
    list.Add(page);
    list.Add(other);
    list.Add(page);
    // Remove deletes only the first entry holding this very pointer, which is index 0 and not
    // index 2. A different page with the same title and key is not removed, so removal goes by
    // identity, not by value.
    list.Remove(page);
    ASSERT_EQ(list.Items.size(), 2u);
    EXPECT_EQ(list.Items[0], other);
    EXPECT_EQ(list.Items[1], page);
    list.Remove(std::make_shared<DashboardVM>("A", "a"));
    EXPECT_EQ(list.Items.size(), 2u);
}
