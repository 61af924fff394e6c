#pragma once

#include "app/AppClasses.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/UIKit.h"
#include "platform/uikit/testing/EventSynthesis.h"
#include "tests/core/CoreFixture.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vantrel::testing {

// One navigation entry as the server sends it.
inline nlohmann::json entryJson(const std::optional<std::string>& title, int kind, int count = 0,
                                const std::string& code = "c", const std::string& path = "p") {
    nlohmann::json entry{{"code", code}, {"path", path}, {"kind", kind}, {"count", count}};
    entry["title"] = title ? nlohmann::json(*title) : nlohmann::json(nullptr);
    return entry;
}

// The core fixture's window and portal, with the menu's classes registered
// and helpers to show controllers and touch them as a user would.
class MenuFixture : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        ui::AppClasses::RegisterAll();
        // Signed in: navigation requests carry the token.
        auto login = std::make_shared<core::LoginResult>();
        login->Token = "token";
        core::NetworkContext::SetCurrentLogin(login);
        portal_.on(std::string(core::constants::NavigationMethod),
                   [this](const httplib::Request&, httplib::Response& response) {
                       std::lock_guard lock(answerMutex_);
                       response.set_content(navigationAnswer_, "application/json");
                   });
    }

    // What the portal answers every navigation request with from now on.
    void answerNavigation(std::string body) {
        std::lock_guard lock(answerMutex_);
        navigationAnswer_ = std::move(body);
    }

    // Shows the controller as a child of the window's root, in the frame.
    void show(const std::shared_ptr<uikit::UIViewController>& controller, uikit::CGRect frame) {
        root_->addChildViewController(controller);
        controller->view()->setFrame(frame);
        root_->view()->addSubview(controller->view());
        controller->didMoveToParentViewController(root_.get());
        layout();
    }

    void layout() { window_->layoutIfNeeded(); }

    // Lets the loop run queued work (transitions' ends, loads, alerts) for a moment.
    void pump(std::chrono::milliseconds time = std::chrono::milliseconds(30)) {
        foundation::RunLoop::runUntil([] { return false; }, time);
        layout();
    }

    bool waitFor(const std::function<bool()>& condition) {
        bool met = foundation::RunLoop::runUntil(condition, std::chrono::seconds(10));
        layout();
        return met;
    }

    static uikit::CGPoint centre(const uikit::UIView& view) {
        uikit::CGRect frame = view.convertRectToView(view.bounds(), nullptr);
        return {frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2};
    }

    // Taps the middle of a row of a table on screen.
    bool tapRow(uikit::UITableView& table, int row) {
        uikit::CGRect rect = table.convertRectToView(
            table.rectForRowAtIndexPath(foundation::NSIndexPath::forRow(row, 0)), nullptr);
        return uikit::tapAt(*window_, {rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2});
    }

private:
    std::mutex answerMutex_;
    std::string navigationAnswer_ = "[]";
};

} // namespace vantrel::testing
