/*
 * Shared fixture for core tests. SetUp builds a key window whose root is a RecordingRoot, replaces
 * the core, network and reporting environments with fresh ones and points ConnectionInfo at a
 * loopback TestPortal. Tests run a Task through await, which also turns the main loop briefly so
 * alerts queued by the task reach the root, and read back the outcome through alerts() and
 * reportTexts(). Members are built in declaration order, so the test environment exists before the
 * temporary home and the portal; TearDown drains the loop before resetting the network
 * environment.
 */
#pragma once

#include "core/ConnectionInfo.h"
#include "core/CoreEnvironment.h"
#include "core/NetworkContext.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/NetEnvironment.h"
#include "platform/reporting/ReportingClient.h"
#include "platform/reporting/ReportingEnvironment.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/UIWindow.h"
#include "platform/uikit/controllers/UIAlertController.h"
#include "platform/uikit/testing/TestEnvironment.h"
#include "tests/core/TestPortal.h"
#include "tests/support/AwaitTask.h"
#include "tests/support/TempHome.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace vantrel::testing {

// One alert as recorded; defaulted equality lets whole vectors of them be compared with EXPECT_EQ.
struct AlertSeen {
    std::string title;
    std::string message;
    bool operator==(const AlertSeen&) const = default;
};

// Gives gtest a readable form of an alert for its failure messages.
inline void PrintTo(const AlertSeen& alert, std::ostream* out) {
    *out << "{" << alert.title << ": " << alert.message << "}";
}

// The window's root: records every alert asked of it, shown or refused.
class RecordingRoot : public uikit::UIViewController {
public:
    std::vector<AlertSeen> requested;

    void presentViewController(std::shared_ptr<uikit::UIViewController> controller, bool animated,
                               std::function<void()> completion) override {
        // Only alert controllers are recorded; every presentation is still passed on to the base
        // class, recorded or not.
        if (auto alert = std::dynamic_pointer_cast<uikit::UIAlertController>(controller)) {
            requested.push_back({alert->title(), alert->message()});
        }
        // Recording comes first, so an alert counts even when the base refuses to present it.
        uikit::UIViewController::presentViewController(std::move(controller), animated, std::move(completion));
    }
};

// A key window whose root records alerts, a fresh home, a fresh network state,
// online unless a test says otherwise, and a portal on loopback.
class CoreFixture : public ::testing::Test {
protected:
    // Animations end without waiting.
    uikit::TestEnvironment environment_;

    void SetUp() override {
        window_ = std::make_shared<uikit::UIWindow>(uikit::UIScreen::mainScreen().bounds());
        root_ = std::make_shared<RecordingRoot>();
        window_->setRootViewController(root_);
        window_->makeKeyAndVisible();
        core::CoreEnvironment::replace(core::CoreEnvironment());
        net::NetEnvironment::replace({true});
        reporting::ReportingEnvironment::replace(reporting::ReportingEnvironment());
        // Runs last, once the environments are fresh, and uses the portal_ member, which is
        // already built before SetUp runs.
        connectTo(portal_);
    }

    void TearDown() override {
        // Queued work is run before the network environment is put back, so it runs under the
        // state it was queued with.
        foundation::RunLoop::drain();
        net::NetEnvironment::replace({});
    }

    void connectTo(const TestPortal& portal) {
        // Plain http with both suffixes empty, since the portal listens on loopback at host(); the
        // login and password are the ones the execution tests expect to arrive.
        core::ConnectionInfo::SetProtocol("http://");
        core::ConnectionInfo::SetServer(portal.host());
        core::ConnectionInfo::SetServerSuffixA("");
        core::ConnectionInfo::SetServerSuffixB("");
        core::ConnectionInfo::SetLogin("ann");
        core::ConnectionInfo::SetPassword(password());
    }

    // Holds &, =, #, +, %, a space and a non-ASCII letter, each of which form or URL encoding must
    // escape; its encoded form starts with p%26, which the tests search for.
    static std::string password() { return "p&=#+% é"; }

    // Lets queued work (alerts hand themselves to the main loop) run.
    void settle() { foundation::RunLoop::runUntil([] { return false; }, std::chrono::milliseconds(20)); }

    // The task's outcome, once the alerts it asked for have been handled too.
    template <typename T>
    T await(foundation::Task<T> task) {
        // A void task has no result to hold, so the branches differ only in keeping and returning
        // one.
        if constexpr (std::is_void_v<T>) {
            awaitTask(std::move(task));
            settle();
        } else {
            T result = awaitTask(std::move(task));
            settle();
            return result;
        }
    }

    const std::vector<AlertSeen>& alerts() const { return root_->requested; }

    std::vector<std::string> reportTexts() const {
        std::vector<std::string> texts;
        auto folder = reporting::ReportingClient::spoolDirectory();
        // A missing spool folder means no reports and gives an empty vector.
        if (!std::filesystem::exists(folder)) {
            return texts;
        }
        // directory_iterator order is unspecified, so callers should not rely on the order of the
        // texts; each file is read whole.
        for (const auto& file : std::filesystem::directory_iterator(folder)) {
            std::ifstream in(file.path());
            texts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return texts;
    }

    TempHome home_;
    TestPortal portal_;
    std::shared_ptr<uikit::UIWindow> window_;
    std::shared_ptr<RecordingRoot> root_;
};

} // namespace vantrel::testing
