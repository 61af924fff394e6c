// Takes the road a new user takes through the app, in a real window on an X
// server of its own, against the demo portal: driven with real input events,
// read from window pictures, the portal's log, the settings file and the
// keyring. With --faults, the portal stopping, the window turned and resized,
// the settings file broken and the keyring locked instead; with
// --login-pictures, only the first login screen and its pictures (no portal
// needed). Exits 0 when every check held. (The whole-program figures are
// tools/bench's app_figures.)
//   vantrel-road --app PATH --portal PATH --shots DIR [--faults] [--keep]
//   vantrel-road --login-pictures --app PATH --shots DIR [--keep]

#include "platform/foundation/Error.h"
#include "tools/road/Road.h"
#include "tools/road/RoadSession.h"

#include <iostream>
#include <string>

namespace {
constexpr const char* Usage =
    "usage: vantrel-road --app PATH --portal PATH --shots DIR [--faults] [--keep]\n"
    "       vantrel-road --login-pictures --app PATH --shots DIR [--keep]\n";
} // namespace

int main(int argc, char* argv[]) {
    using vantrel::road::RoadOptions;
    RoadOptions options;
    bool faults = false;
    bool loginPictures = false;
    bool keep = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (options.take(argc, argv, i)) {
            continue;
        } else if (argument == "--login-pictures") {
            loginPictures = true;
        } else if (argument == "--faults") {
            faults = true;
        } else if (argument == "--keep") {
            keep = true;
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
        vantrel::road::RoadSession::enterPrivateSession(argv, keep);
        vantrel::road::RoadSession session(options);
        vantrel::road::Road road(session, std::cout);
        const int failed = loginPictures ? road.runLoginPictures() : faults ? road.runFaults() : road.run();
        return failed == 0 ? 0 : 1;
    } catch (...) {
        std::cout << "\nThe road stopped: " << vantrel::foundation::Error::fromCurrentException().what() << "\n";
        return 1;
    }
}
