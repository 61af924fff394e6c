// The whole program's figures, taken from outside as the road drives it (the
// same steps, tools/road), next to bare programs doing the same work: sign-in
// click to the next screen against a bare libsoup program sending the same
// request; a page chosen to its load against a bare WebKitGTK program loading
// the same page; and memory like for like: the app with one tab and the bare
// program, both sandboxed, each the whole process tree
// (tools/bench/ProcessTreeMemory.h) the same time after its page has loaded,
// the bare program's runs in the same rounds as the app's. Medians over the
// rounds.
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
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace vantrel::road;

// Printed to standard error for an unknown argument, a flag without its value, or a missing
// required path. main then returns 2.
constexpr const char* Usage =
    "usage: app_figures --app PATH --portal PATH --bare-web-view PATH --bare-soup PATH --shots DIR [--rounds N]\n";

// Takes a copy so the caller's order stays. An even count gives the upper middle: {1,2,3,4} gives
// 3. Empty gives 0.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Both trees are measured this long after their page has loaded: the page's
// own work after its load and the app's frames after it have settled.
constexpr auto MemorySettle = 1000ms;

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Searching again one past each match counts overlapping matches: "aa" in "aaaa" counts 3.
int countOf(const std::string& text, const std::string& part) {
    int found = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++found;
    }
    return found;
}

// From the click on the row to the app's line that its page finished loading.
double timeToPageLoaded(Road& road, RoadSession& session, Point row) {
    // Counting the lines before the click and waiting for the count to rise keeps earlier pages'
    // finish lines from ending the wait at once.
    const std::string finished = "dashboard: navigation finished";
    const int before = countOf(session.appLog(), finished);
    const auto chosen = road.window().click(row);
    // The deadline and the result are both measured from the time click returned, not from when
    // the wait began.
    const auto until = chosen + 30s;
    while (countOf(session.appLog(), finished) == before) {
        if (std::chrono::steady_clock::now() > until) {
            vantrel::foundation::raiseError("AppFigures", "the page never finished loading");
        }
        // Polling every 2 ms bounds how finely the load time is resolved.
        std::this_thread::sleep_for(2ms);
    }
    return millisecondsSince(chosen);
}

// What bare_web_view_load --memory printed (tools/bench/ProcessTreeMemory.h).
vantrel::bench::TreeMemory readTreeMemory(const std::string& text) {
    // Keeps only lines whose first word is "memory". "resident" and "pss" lines give the tree's
    // totals; each "process" line gives a name and its PSS and private KiB. Label and unit words
    // are read and discarded.
    vantrel::bench::TreeMemory tree;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string memory, what, unit;
        words >> memory >> what;
        if (memory != "memory") {
            continue;
        }
        if (what == "resident") {
            words >> unit >> tree.residentKiB;
        } else if (what == "pss") {
            words >> unit >> tree.pssKiB;
        } else if (what == "process") {
            vantrel::bench::ProcessMemory process;
            std::string pss, priv;
            words >> process.name >> pss >> unit >> process.pssKiB >> priv >> unit >> process.privateKiB;
            tree.processes.push_back(process);
        }
    }
    return tree;
}

// The tree's processes by what they are, PSS and private pages of each kind, KiB.
struct Kinds {
    // One vector per kind, with one value added for each round.
    std::map<std::string, std::vector<double>> pss, own;

    void add(const vantrel::bench::TreeMemory& tree) {
        // Sums within the round first, so several web processes of one tree make one figure per
        // kind.
        std::map<std::string, double> roundPss, roundOwn;
        for (const auto& process : tree.processes) {
            // rfind(prefix, 0) == 0 tests for a prefix. Any name that matches none of these counts
            // as "program".
            const std::string kind = process.name.rfind("WebKitWebProc", 0) == 0       ? "web process"
                                     : process.name.rfind("WebKitNetwork", 0) == 0     ? "network process"
                                     : process.name == "bwrap" || process.name == "xdg-dbus-proxy" ? "sandbox helpers"
                                                                                        : "program";
            roundPss[kind] += static_cast<double>(process.pssKiB);
            roundOwn[kind] += static_cast<double>(process.privateKiB);
        }
        // own is pushed for exactly the kinds in roundPss, so the two vectors of a kind stay the
        // same length. A kind absent from a round gets no value for it.
        for (const auto& [kind, kib] : roundPss) {
            pss[kind].push_back(kib);
            own[kind].push_back(roundOwn[kind]);
        }
    }
};

struct Programs {
    std::filesystem::path bareWebView;
    std::filesystem::path bareSoup;
    // main keeps this at least 1.
    int rounds = 3;
};

int figures(Road& road, RoadSession& session, const Programs& programs) {
    road.begin();
    OutsideWindow& window = road.window();
    // The page the bare web view program loads. The app reaches its pages through the menu
    // instead.
    const std::string page = "http://" + session.portalHost() + "/dashboards/overview";

    std::vector<double> signIns, firstFrames, pages, bare, appResident, appPss, bareResident, barePss;
    Kinds appKinds, bareKinds;
    for (int round = 0; round < programs.rounds; ++round) {
        road.step("Round " + std::to_string(round + 1) + " of the app");
        session.launchApp();
        road.await("the login screen is drawn", loginShown);
        // The credentials are typed only in the first round. Later rounds click sign-in on the
        // login screen as it is drawn.
        if (round == 0) {
            road.fillLogin(RoadSession::Password);
        }
        // click returns the time of the click, the start of both sign-in figures.
        const auto clicked = window.click(login::SignInButton);
        // The first frame that is no longer the login screen: the push to the next screen has begun.
        while (loginShown(window.shot()) && millisecondsSince(clicked) < 30000) {
        }
        // The loop above polls screenshots without sleeping, ending at the first frame that is no
        // longer the login screen or after 30 s.
        firstFrames.push_back(millisecondsSince(clicked));
        road.await("the next screen", [](const Shot& s) { return !loginShown(s) && !alertShown(s); });
        // Counts until a screen that is neither login nor an alert, so it always includes the
        // first-change time.
        signIns.push_back(millisecondsSince(clicked));
        road.await("the main container", mainShown, 30s);

        // Three pages in turn: two of the top level, one in a folder.
        window.click(main::MenuButton);
        road.await("the menu", menuOpen);
        window.click(main::row(0));
        // This shot is kept so the folder's list can later be recognised by its MenuList area
        // differing from it.
        const Shot top = road.await("the first entry's list", [](const Shot& s) { return menuOpen(s); });
        // Memory is taken once a round, after the first page, MemorySettle after its load. This
        // matches the bare program's --memory delay.
        pages.push_back(timeToPageLoaded(road, session, main::row(3)));
        std::this_thread::sleep_for(MemorySettle);
        const auto app = vantrel::bench::processTreeMemory(session.appProcess());
        appResident.push_back(static_cast<double>(app.residentKiB));
        appPss.push_back(static_cast<double>(app.pssKiB));
        appKinds.add(app);
        road.await("the first page", dashboardShown, 30s);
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
        // The app is closed before the bare runs, so the two never run at the same time.
        road.closeApp("the app");

        road.step("The bare WebKitGTK program loading the same page, sandboxed as the app's pages are");
        // Three runs timed to their end, as before, then one that measures its tree.
        for (int run = 0; run < 4; ++run) {
            const bool measures = run == 3;
            // One log per round and run, e.g. "bare-web-view-1-3.log", so the parse reads only
            // that run's output.
            const std::string log = "bare-web-view-" + std::to_string(round) + "-" + std::to_string(run) + ".log";
            std::vector<std::string> command{programs.bareWebView.string(), "--sandbox"};
            if (measures) {
                command.insert(command.end(),
                               {"--memory", std::to_string(std::chrono::milliseconds(MemorySettle).count())});
            }
            command.push_back(page);
            // The clock starts before the program is launched, so the figure includes its start-up
            // and exit.
            const auto started = std::chrono::steady_clock::now();
            const int status = RoadSession::awaitProgram(session.startProgram(command, log));
            road.check(status == 0, "the bare program loaded the page");
            if (!measures) {
                bare.push_back(millisecondsSince(started));
                continue;
            }
            const auto tree = readTreeMemory(session.programLog(log));
            // A resident total above zero shows the memory lines were printed and parsed.
            road.check(tree.residentKiB > 0, "the bare program measured its memory");
            bareResident.push_back(static_cast<double>(tree.residentKiB));
            barePss.push_back(static_cast<double>(tree.pssKiB));
            bareKinds.add(tree);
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
    // Three requests per round, e.g. 9 for 3 rounds, as many as the timed bare web view runs.
    for (int round = 0; round < programs.rounds * 3; ++round) {
        const auto started = std::chrono::steady_clock::now();
        const int status = RoadSession::awaitProgram(
            session.startProgram({programs.bareSoup.string(), "POST", signInAddress}, "bare-soup-request.log"));
        bareRequests.push_back(millisecondsSince(started));
        road.check(status == 0, "the bare program got its answer");
    }

    // Times print with no decimals and ratios with two. Memory medians are KiB, and / 1024 gives
    // MiB.
    std::cout << std::fixed << std::setprecision(0)
              << "\nFigures (medians, milliseconds; memory in MiB, the whole process tree, both sandboxed):\n"
              << "  sign-in click to the screen's first change:    " << median(firstFrames) << "\n"
              << "  sign-in click to the next screen drawn, still: " << median(signIns) << "\n"
              << "  bare libsoup program, start to the answer:     " << median(bareRequests) << "\n"
              << "  page chosen to didFinishNavigation (app):      " << median(pages) << "\n"
              << "  bare WebKitGTK program, start to page loaded:  " << median(bare) << "\n"
              << std::setprecision(2) << "  ratio app / bare:                              "
              << median(pages) / median(bare) << "\n"
              << std::setprecision(0) << "Memory, MiB, the whole process tree, "
              << std::chrono::milliseconds(MemorySettle).count() << " ms after its page loaded:\n"
              << "  app, one tab, resident (each page once):      " << median(appResident) / 1024 << "\n"
              << "  bare program, resident (each page once):      " << median(bareResident) / 1024 << "\n"
              << std::setprecision(2) << "  ratio app / bare:                              "
              << median(appResident) / median(bareResident) << "\n"
              << std::setprecision(0) << "  app, one tab, PSS:                             " << median(appPss) / 1024
              << "\n"
              << "  bare program, PSS:                             " << median(barePss) / 1024 << "\n"
              << std::setprecision(2) << "  ratio app / bare:                              "
              << median(appPss) / median(barePss) << "\n"
              << "  by process, PSS (private pages), app | bare:\n";
    // Rows follow the app's kinds in the map's sorted order. For a kind the bare tree lacked,
    // operator[] adds an empty vector, whose median prints as 0.
    for (const auto& [kind, pss] : appKinds.pss) {
        std::cout << std::setprecision(0) << "    " << std::left << std::setw(17) << kind << std::right
                  << std::setw(5) << median(pss) / 1024 << " (" << median(appKinds.own[kind]) / 1024 << ") | "
                  << median(bareKinds.pss[kind]) / 1024 << " (" << median(bareKinds.own[kind]) / 1024 << ")\n";
    }
    // main turns 0 into exit status 0 and anything else into 1.
    return road.finish();
}

} // namespace

int main(int argc, char* argv[]) {
    RoadOptions options;
    Programs programs;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        // RoadOptions sees each argument first. Only arguments it does not take are matched here.
        if (options.take(argc, argv, i)) {
            continue;
        } else if (argument == "--bare-web-view" && hasValue) {
            programs.bareWebView = argv[++i];
        } else if (argument == "--bare-soup" && hasValue) {
            programs.bareSoup = argv[++i];
        } else if (argument == "--rounds" && hasValue) {
            // atoi gives 0 for text that is not a number. max makes it at least one round.
            programs.rounds = std::max(1, std::atoi(argv[++i]));
        } else {
            std::cerr << Usage;
            return 2;
        }
    }
    // All five paths are required; any missing one prints the usage and returns 2.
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
