// The whole program's figures, taken from outside as the road drives it (the
// same steps, tools/road), next to bare programs doing the same work: sign-in
// click to the next screen against a bare libsoup program sending the same
// request; a page chosen to its load against a bare WebKitGTK program loading
// the same page; and memory like for like: the app with one tab and the bare
// program, both sandboxed, each the whole process tree's PSS the moment its
// page has loaded. Medians over the rounds.
//   app_figures --app PATH --portal PATH --bare-web-view PATH --bare-soup PATH --shots DIR [--rounds N]

#include "core/ConnectionInfo.h"
#include "core/CredentialsRequest.h"
#include "platform/foundation/Error.h"
#include "tools/bench/ProcessTreeMemory.h"
#include "tools/road/Road.h"
#include "tools/road/RoadScreens.h"
#include "tools/road/RoadSession.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace vantrel::road;

constexpr const char* Usage =
    "usage: app_figures --app PATH --portal PATH --bare-web-view PATH --bare-soup PATH --shots DIR [--rounds N]\n";

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

int countOf(const std::string& text, const std::string& part) {
    int found = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++found;
    }
    return found;
}

// From the click on the row to the app's line that its page finished loading.
double timeToPageLoaded(Road& road, RoadSession& session, Point row) {
    const std::string finished = "dashboard: navigation finished";
    const int before = countOf(session.appLog(), finished);
    const auto chosen = road.window().click(row);
    const auto until = chosen + 30s;
    while (countOf(session.appLog(), finished) == before) {
        if (std::chrono::steady_clock::now() > until) {
            vantrel::foundation::raiseError("AppFigures", "the page never finished loading");
        }
        std::this_thread::sleep_for(2ms);
    }
    return millisecondsSince(chosen);
}

struct Programs {
    std::filesystem::path bareWebView;
    std::filesystem::path bareSoup;
    int rounds = 3;
};

int figures(Road& road, RoadSession& session, const Programs& programs) {
    road.begin();
    OutsideWindow& window = road.window();
    const std::string page = "http://" + session.portalHost() + "/dashboards/overview";

    std::vector<double> signIns, firstFrames, pages, appMemory;
    for (int round = 0; round < programs.rounds; ++round) {
        road.step("Round " + std::to_string(round + 1) + " of the app");
        session.launchApp();
        road.await("the login screen is drawn", loginShown);
        if (round == 0) {
            road.fillLogin(RoadSession::Password);
        }
        const auto clicked = window.click(login::SignInButton);
        // The first frame that is no longer the login screen: the push to the next screen has begun.
        while (loginShown(window.shot()) && millisecondsSince(clicked) < 30000) {
        }
        firstFrames.push_back(millisecondsSince(clicked));
        road.await("the next screen", [](const Shot& s) { return !loginShown(s) && !alertShown(s); });
        signIns.push_back(millisecondsSince(clicked));
        road.await("the main container", mainShown, 30s);

        // Three pages in turn: two of the top level, one in a folder.
        window.click(main::MenuButton);
        road.await("the menu", menuOpen);
        window.click(main::row(0));
        const Shot top = road.await("the first entry's list", [](const Shot& s) { return menuOpen(s); });
        pages.push_back(timeToPageLoaded(road, session, main::row(3)));
        road.await("the first page", dashboardShown, 30s);
        appMemory.push_back(static_cast<double>(vantrel::bench::processTreePssKiB(session.appProcess())));
        window.click(main::MenuButton);
        road.await("the menu", menuOpen);
        pages.push_back(timeToPageLoaded(road, session, main::row(4)));
        road.await("the second page", dashboardShown, 30s);
        window.click(main::MenuButton);
        road.await("the menu", menuOpen);
        window.click(main::row(0));
        road.await("the folder's list",
                   [&](const Shot& s) { return menuOpen(s) && !same(s, top, main::MenuList); });
        pages.push_back(timeToPageLoaded(road, session, main::row(0)));
        road.await("the third page", dashboardShown, 30s);
        road.closeApp("the app");
    }

    road.step("The bare WebKitGTK program loading the same page, sandboxed as the app's pages are");
    std::vector<double> bare, bareMemory;
    for (int round = 0; round < programs.rounds * 3; ++round) {
        const std::string log = "bare-web-view-" + std::to_string(round) + ".log";
        const auto started = std::chrono::steady_clock::now();
        const int status = RoadSession::awaitProgram(
            session.startProgram({programs.bareWebView.string(), "--sandbox", "--memory", page}, log));
        bare.push_back(millisecondsSince(started));
        road.check(status == 0, "the bare program loaded the page");
        // It measures its own tree the moment its page has loaded.
        const std::string text = session.programLog(log);
        const std::string label = "process tree PSS KiB ";
        if (const auto at = text.find(label); at != std::string::npos) {
            bareMemory.push_back(std::stod(text.substr(at + label.size())));
        }
    }

    road.step("The bare libsoup program sending the same sign-in request");
    // The address the app sends, made by the app's own request code.
    vantrel::core::ConnectionInfo::SetProtocol("http://");
    vantrel::core::ConnectionInfo::SetServer(session.portalHost());
    vantrel::core::ConnectionInfo::SetLogin(RoadSession::Login);
    vantrel::core::ConnectionInfo::SetPassword(RoadSession::Password);
    const std::string signInAddress = vantrel::core::CredentialsRequest().Url();
    std::vector<double> bareRequests;
    for (int round = 0; round < programs.rounds * 3; ++round) {
        const auto started = std::chrono::steady_clock::now();
        const int status = RoadSession::awaitProgram(
            session.startProgram({programs.bareSoup.string(), "POST", signInAddress}, "bare-soup-request.log"));
        bareRequests.push_back(millisecondsSince(started));
        road.check(status == 0, "the bare program got its answer");
    }

    std::cout << std::fixed << std::setprecision(0)
              << "\nFigures (medians, milliseconds; memory in MiB, the whole process tree, both sandboxed):\n"
              << "  sign-in click to the screen's first change:    " << median(firstFrames) << "\n"
              << "  sign-in click to the next screen drawn, still: " << median(signIns) << "\n"
              << "  bare libsoup program, start to the answer:     " << median(bareRequests) << "\n"
              << "  page chosen to didFinishNavigation (app):      " << median(pages) << "\n"
              << "  bare WebKitGTK program, start to page loaded:  " << median(bare) << "\n"
              << std::setprecision(2) << "  ratio app / bare:                              "
              << median(pages) / median(bare) << "\n"
              << std::setprecision(0)
              << "  memory (PSS) at its page loaded, app, one tab: " << median(appMemory) / 1024 << "\n"
              << "  memory (PSS) at its page loaded, bare program: " << median(bareMemory) / 1024 << "\n"
              << std::setprecision(2) << "  ratio app / bare:                              "
              << median(appMemory) / median(bareMemory) << "\n";
    return road.finish();
}

} // namespace

int main(int argc, char* argv[]) {
    RoadOptions options;
    Programs programs;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (options.take(argc, argv, i)) {
            continue;
        } else if (argument == "--bare-web-view" && hasValue) {
            programs.bareWebView = argv[++i];
        } else if (argument == "--bare-soup" && hasValue) {
            programs.bareSoup = argv[++i];
        } else if (argument == "--rounds" && hasValue) {
            programs.rounds = std::max(1, std::atoi(argv[++i]));
        } else {
            std::cerr << Usage;
            return 2;
        }
    }
    if (options.app.empty() || options.portal.empty() || options.shots.empty() || programs.bareWebView.empty() ||
        programs.bareSoup.empty()) {
        std::cerr << Usage;
        return 2;
    }
    try {
        RoadSession::enterPrivateSession(argv, false);
        RoadSession session(options);
        Road road(session, std::cout);
        return figures(road, session, programs) == 0 ? 0 : 1;
    } catch (...) {
        std::cout << "\nThe figures stopped: " << vantrel::foundation::Error::fromCurrentException().what() << "\n";
        return 1;
    }
}
