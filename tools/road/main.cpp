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

#include <iostream>
#include <string>

namespace {
constexpr const char* Usage =
    "usage: vantrel-road --app PATH --portal PATH --shots DIR [--faults | --figures BARE_WEB_VIEW] [--keep]\n"
    "       vantrel-road --login-pictures --app PATH --shots DIR [--keep]\n";
} // namespace

int main(int argc, char* argv[]) {
    using vantrel::road::RoadOptions;
    RoadOptions options;
    bool faults = false;
    bool loginPictures = false;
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
            options.keep = true;
        } else {
            std::cerr << Usage;
            return 2;
        }
    }
    if (options.app.empty() || (options.portal.empty() && !loginPictures) || options.shots.empty()) {
        std::cerr << Usage;
        return 2;
    }
    try {
        vantrel::road::RoadSession session(options);
        if (options.keep) {
            std::cout << "Work folder (kept): " << session.work() << "\n";
        }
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
