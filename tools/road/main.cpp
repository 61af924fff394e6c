// Takes the road a new user takes through the app, in a real window on an X
// server of its own, against the demo portal: driven with real input events,
// read from window pictures, the portal's log, the settings file and the
// keyring. With --faults, the portal stopping, the window turned and resized,
// the settings file broken and the keyring locked instead; with --figures, the
// whole-program figures next to a bare WebKitGTK program; with --login-pictures,
// only the first login screen and its pictures (no portal needed). Exits 0
// when every check held.
//   vantrel-road --app PATH --portal PATH --shots DIR [--faults | --figures BARE_WEB_VIEW] [--keep]
//   vantrel-road --login-pictures --app PATH --shots DIR [--keep]

#include "platform/foundation/Error.h"
#include "tools/road/Road.h"
#include "tools/road/RoadSession.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {
constexpr const char* Usage =
    "usage: vantrel-road --app PATH --portal PATH --shots DIR [--faults | --figures BARE_WEB_VIEW] [--keep]\n"
    "       vantrel-road --login-pictures --app PATH --shots DIR [--keep]\n";

// Given by the road to itself once it runs in its private session.
constexpr const char* InSession = "--in-session";

// Runs the road again in a private session of its own (an X server and
// folders; kept after the run when asked); returns only when that fails.
int runInSession(int argc, char* argv[], bool keep) {
    std::vector<std::string> words{VANTREL_PRIVATE_SESSION, "--display", "1280x1024x24"};
    if (keep) {
        std::string work = "/tmp/vantrel-road-XXXXXX";
        if (!mkdtemp(work.data())) {
            std::cerr << "vantrel-road: cannot make a work folder\n";
            return 1;
        }
        std::cout << "Work folder (kept): " << work << std::endl;
        words.insert(words.end(), {"--home", work});
    }
    std::error_code failed;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", failed).string();
    words.insert(words.end(), {"--", self, InSession});
    words.insert(words.end(), argv + 1, argv + argc);
    std::vector<char*> args;
    for (auto& word : words) {
        args.push_back(word.data());
    }
    args.push_back(nullptr);
    execv(args[0], args.data());
    std::cerr << "vantrel-road: cannot run " << VANTREL_PRIVATE_SESSION << "\n";
    return 1;
}
} // namespace

int main(int argc, char* argv[]) {
    using vantrel::road::RoadOptions;
    RoadOptions options;
    bool faults = false;
    bool loginPictures = false;
    bool keep = false;
    bool inSession = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--app" && hasValue) {
            options.app = argv[++i];
        } else if (argument == "--portal" && hasValue) {
            options.portal = argv[++i];
        } else if (argument == "--shots" && hasValue) {
            options.shots = argv[++i];
        } else if (argument == "--figures" && hasValue) {
            options.bareWebView = argv[++i];
        } else if (argument == "--login-pictures") {
            loginPictures = true;
        } else if (argument == "--faults") {
            faults = true;
        } else if (argument == "--keep") {
            keep = true;
        } else if (argument == InSession) {
            inSession = true;
        } else {
            std::cerr << Usage;
            return 2;
        }
    }
    if (options.app.empty() || (options.portal.empty() && !loginPictures) || options.shots.empty()) {
        std::cerr << Usage;
        return 2;
    }
    if (!inSession) {
        return runInSession(argc, argv, keep);
    }
    try {
        vantrel::road::RoadSession session(options);
        vantrel::road::Road road(session, std::cout);
        const int failed = loginPictures                  ? road.runLoginPictures()
                           : !options.bareWebView.empty() ? road.runFigures(3)
                           : faults                       ? road.runFaults()
                                                          : road.run();
        return failed == 0 ? 0 : 1;
    } catch (...) {
        std::cout << "\nThe road stopped: " << vantrel::foundation::Error::fromCurrentException().what() << "\n";
        return 1;
    }
}
