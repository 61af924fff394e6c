/*
 * Runs the core view-models end to end with no UI against a demo portal on a free local port. It
 * signs in through `GatewayVM`, reads the first main-menu entry, loads every folder under it,
 * takes the first page found in them and composes its address with `DashboardVM`. The address is
 * then fetched with a plain HTTP client using the page credential, to show the portal serves a
 * page there. A temporary home and a connectivity override keep the test apart from the user's
 * setup; the override is cleared at the end.
 */
#include "core/ConnectionInfo.h"
#include "core/DashboardVM.h"
#include "core/EntryRecord.h"
#include "core/GatewayVM.h"
#include "core/MainMenuVM.h"
#include "core/NavigationMenuVM.h"
#include "core/NetworkContext.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/Connectivity.h"
#include "tests/support/AwaitTask.h"
#include "tests/support/TempHome.h"
#include "tools/portal-demo/DemoPortal.h"

#include <gtest/gtest.h>
#include <httplib.h>

using namespace vantrel;
using namespace vantrel::core;

namespace {

// Builds the list for the given title and code and blocks until `LoadAsync` finishes, so `Items`
// can be read at once.
std::shared_ptr<NavigationMenuVM> loaded(Text title, Text code) {
    auto list = std::make_shared<NavigationMenuVM>(std::move(title), std::move(code));
    vantrel::testing::awaitTask(list->LoadAsync());
    return list;
}

} // namespace

// The road of a user without a screen: sign in to the demo portal, open the
// first main-menu entry, a folder in it, and compose the address of a page.
TEST(CoreRoadTest, SignInBrowseAndOpenAPageOfTheDemoPortal) {
    vantrel::testing::TempHome home;
    net::Connectivity::overrideForTesting(true);
    demo::DemoPortalOptions options;
    // Port 0 lets the portal choose a free port; `start` returns the one it took.
    options.port = 0;
    options.pagePassword = "page-secret";
    demo::DemoPortal portal(options);
    int port = portal.start();
    std::string host = "127.0.0.1:" + std::to_string(port);

    auto gateway = std::make_shared<GatewayVM>();
    gateway->Configure(host, "demo", "demo", "", "", "http://");
    vantrel::testing::awaitTask(gateway->LoginAsync());
    // A successful login leaves a token on the gateway and a current login in `NetworkContext`,
    // with the login name in `Value1`.
    ASSERT_TRUE(gateway->Token);
    ASSERT_TRUE(NetworkContext::CurrentLogin());
    EXPECT_EQ(NetworkContext::CurrentLogin()->Value1, "demo");
    EXPECT_EQ(NetworkContext::SharedCookie().name, "PortalSession");
    // The portal's session cookie is shared through `NetworkContext`, and its value must differ
    // from "anonymous".
    EXPECT_NE(NetworkContext::SharedCookie().value, "anonymous");

    MainMenuVM menu;
    const auto& first = (*menu.Items)[0];
    auto top = loaded(first->Title(), first->Entry->Code);
    ASSERT_TRUE(top->Items);
    ASSERT_FALSE(top->Items->empty());
    // Folders come first; the demo data holds both kinds at the top.
    EXPECT_EQ(top->Items->front()->Kind(), 0);
    EXPECT_NE(top->Items->back()->Kind(), 0);

    std::shared_ptr<EntryRecord> page;
    // Every folder at the top is loaded and must have items; only the first page found across them
    // is kept.
    for (const auto& row : *top->Items) {
        if (row->Kind() != 0) {
            continue;
        }
        auto folder = loaded(row->Title(), row->Entry->Code);
        ASSERT_TRUE(folder->Items) << *row->Title();
        for (const auto& child : *folder->Items) {
            if (child->Kind() != 0 && !page) {
                page = child->Entry;
            }
        }
    }
    ASSERT_TRUE(page) << "the demo data has a page inside a folder";

    DashboardVM dashboard(page->Title, page->Path);
    ASSERT_TRUE(dashboard.Request());
    EXPECT_EQ(dashboard.Request()->absoluteString(), "http://" + host + "/" + *page->Path);

    // The page is served at the address the core composed.
    const auto& address = *dashboard.Request();
    // Falls back to port 80 when the address carries no port.
    httplib::Client browser(address.host(), address.port().value_or(80));
    browser.set_basic_auth("viewer", "page-secret");
    auto answer = browser.Get(address.path());
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_NE(answer->body.find("vantrelPageContext"), std::string::npos);
    // Stops the portal and clears the connectivity override so later tests see the real state.
    portal.stop();
    net::Connectivity::overrideForTesting(std::nullopt);
}
