/*
 * Drives NavigationMenuVM::LoadAsync against a local test portal and checks what gets sent, the
 * order of Busy and Changed events, the cases that send nothing, failure leaving no items, and
 * overlapping loads. The fixture installs a current login with token "tok" after the base setup,
 * and its list helper records each Busy and Changed call into events, which every test compares
 * afterwards.
 */
#include "app/AppConstants.h"
#include "core/LoginResult.h"
#include "core/MainMenuVM.h"
#include "core/NavigationMenuVM.h"
#include "tests/core/CoreFixture.h"

#include <atomic>
#include <thread>

using namespace vantrel;
using namespace vantrel::core;
using vantrel::testing::AlertSeen;

namespace {

class NavigationTest : public vantrel::testing::CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        auto login = std::make_shared<LoginResult>();
        login->Token = "tok";
        NetworkContext::SetCurrentLogin(login);
    }

    // Busy and Changed append to the fixture's events, so a test reads the event order from one
    // vector.
    std::shared_ptr<NavigationMenuVM> list(Text title, Text code) {
        auto vm = std::make_shared<NavigationMenuVM>(std::move(title), std::move(code));
        vm->Busy = [this](ViewModelBase&) { events.push_back("busy"); };
        vm->Changed = [this](ViewModelBase&) { events.push_back("changed"); };
        return vm;
    }

    // Items is dereferenced, so this helper may only be called after a load has left Items
    // non-null.
    static std::vector<std::string> titles(const NavigationMenuVM& vm) {
        std::vector<std::string> out;
        for (const auto& row : *vm.Items) {
            out.push_back(row->Title().value_or("<absent>"));
        }
        return out;
    }

    std::vector<std::string> events;
};

} // namespace

TEST_F(NavigationTest, FirstEntryLoadsTheTopLevelSorted) {
    portal_.answerJson("/api/navigation", R"([
        {"title": "b", "kind": 1}, {"title": "d", "kind": 0}, {"title": "a", "kind": 1}, {"title": "c", "kind": 0}
    ])");
    auto vm = list(std::string(MainMenuVM::FirstTitle), std::nullopt);
    await(vm->LoadAsync());
    EXPECT_EQ(events, (std::vector<std::string>{"busy", "changed"}));
    // The kind 0 titles "c" and "d" come first, then the kind 1 titles "a" and "b", each group
    // ordered by title.
    EXPECT_EQ(titles(*vm), (std::vector<std::string>{"c", "d", "a", "b"}));
    auto seen = portal_.received();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].rawQuery, "");  // an absent code sends no pair
    EXPECT_EQ(seen[0].authorization, "Bearer tok");
}

TEST_F(NavigationTest, WhatLoadsNothing) {
    struct Case {
        const char* name;
        Text title;
        Text code;
        bool online;
        std::vector<std::string> events;
        std::vector<AlertSeen> alerts;
    };
    const AlertSeen offline{std::string(ui::constants::AlertTitle), std::string(ui::constants::OfflineMessage)};
    // An empty code loads nothing and raises no events, online or offline. The second and third
    // main-menu titles send no request but still raise busy and changed, even with a code such as
    // "f1". An offline folder also shows one offline alert. Every case ends with empty, non-null
    // Items and no request.
    Case cases[] = {
        {"empty code", "Folder", std::string(), true, {}, {}},
        {"empty code offline", "Folder", std::string(), false, {}, {}},
        {"second entry", std::string(MainMenuVM::SecondTitle), std::nullopt, true, {"busy", "changed"}, {}},
        {"third entry", std::string(MainMenuVM::ThirdTitle), std::nullopt, true, {"busy", "changed"}, {}},
        {"folder named like an entry", std::string(MainMenuVM::SecondTitle), "f1", true, {"busy", "changed"}, {}},
        {"offline", "Folder", std::nullopt, false, {"busy", "changed"}, {offline}},
    };
    for (auto& test : cases) {
        SCOPED_TRACE(test.name);
        events.clear();
        root_->requested.clear();
        net::Connectivity::overrideForTesting(test.online);
        auto vm = list(test.title, test.code);
        await(vm->LoadAsync());
        EXPECT_EQ(events, test.events);
        EXPECT_EQ(alerts(), test.alerts);
        ASSERT_TRUE(vm->Items);
        EXPECT_TRUE(vm->Items->empty());
        EXPECT_EQ(portal_.count(), 0u);
        // Closing the alert and settling lets the next case start with nothing presented, so its
        // alert list is clean.
        if (root_->presentedViewController()) {
            root_->dismissViewControllerAnimated(false, nullptr);
            settle();
        }
    }
}

TEST_F(NavigationTest, FolderCodeIsSentAndFailureGivesNoneNotEmpty) {
    portal_.answerJson("/api/navigation", "[]");
    auto folder = list("Sales", "f/1");
    await(folder->LoadAsync());
    ASSERT_TRUE(folder->Items);
    EXPECT_TRUE(folder->Items->empty());
    // The portal receives the code decoded, slash included.
    EXPECT_EQ(portal_.received()[0].params.find("code")->second, "f/1");

    auto broken = list("Other", "f2");
    vantrel::testing::TestPortal other;
    other.answerJson("/api/navigation", R"({"not": "a list"})");
    connectTo(other);
    await(broken->LoadAsync());
    // A portal answer that is an object instead of a list leaves Items null rather than empty,
    // still raises Changed last, and shows one alert.
    EXPECT_FALSE(broken->Items);
    EXPECT_EQ(events.back(), "changed");
    EXPECT_EQ(alerts().size(), 1u);
}

TEST_F(NavigationTest, OverlappingLoadsTheLaterAnswerWins) {
    // The two loads ask for different codes only so that the portal can tell
    // them apart whatever order their requests arrive in.
    portal_.on("/api/navigation", [](const httplib::Request& request, httplib::Response& response) {
        if (request.get_param_value("code") == "slow") {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            response.set_content(R"([{"title": "slow first", "kind": 1}])", "application/json");
        } else {
            response.set_content(R"([{"title": "quick second", "kind": 1}])", "application/json");
        }
    });
    auto vm = list("Folder", "slow");
    auto first = vm->LoadAsync();
    vm->Code = "quick";
    // Code is changed between the two calls, so the second request asks for "quick" and gets the
    // fast answer.
    auto second = vm->LoadAsync();
    await(std::move(second));
    EXPECT_EQ(titles(*vm), std::vector<std::string>{"quick second"});
    await(std::move(first));
    // The slow first answer arrives last and replaces the second one, so the rows come from
    // whichever answer lands last. Both busy events come before both changed events.
    EXPECT_EQ(titles(*vm), std::vector<std::string>{"slow first"});
    EXPECT_EQ(events, (std::vector<std::string>{"busy", "busy", "changed", "changed"}));
}
