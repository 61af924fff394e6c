#pragma once

#include "tools/road/OutsideWindow.h"
#include "tools/road/RoadSession.h"

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace vantrel::road {

// The road a new user takes, from the first launch to the second, driven and
// read only from outside the app. Each step saves a picture of the window;
// a check that fails is told and counted, and a screen that never comes ends
// the road there.
class Road {
public:
    Road(RoadSession& session, std::ostream& out);

    // The number of failed checks (0: the whole road held).
    int run();
    // What the user sees when things go wrong on the road, and that nothing is lost.
    int runFaults();
    // The first launch only: the login screen drawn with its pictures (an
    // installed program finding them without its source tree).
    int runLoginPictures();

    // --- The steps other drives of the app are made of (the whole-program
    // figures in tools/bench).
    using Condition = std::function<bool(const Shot&)>;
    // The app's window, found once a drive has begun (see begin).
    OutsideWindow& window() { return *window_; }
    // Opens the window's display and starts the portal.
    void begin();
    void step(const std::string& title);
    void check(bool held, const std::string& what);
    // Pictures the window until the condition holds; throws when it never does.
    Shot await(const std::string& what, const Condition& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(20));
    void fillLogin(const std::string& password);
    void closeApp(const std::string& launch);
    // Tells how the drive went; the number of failed checks.
    int finish();

private:
    void firstLaunch();
    void alerts();
    void signIn();
    void portalGone();
    void windowTurned();
    void settingsUnreadable();
    void keyringLocked();
    void dismissAlerts();
    void menuToPage();
    void tabs();
    void secretsKept();
    void leftLinkFollowed();
    void closeAndRelaunch();
    int navigationRequests() const;
    bool contextReported(const std::string& path) const;

    void clearShots();
    bool awaitLog(const std::string& what, const std::function<bool()>& condition,
                  std::chrono::milliseconds timeout = std::chrono::seconds(20));
    void save(const std::string& name, const Shot& shot);
    void dismissAlert(const Shot& shot);
    void chooseProtocol(bool secure);
    void clearAndType(Point field, const std::string& text);

    RoadSession& session_;
    std::ostream& out_;
    std::unique_ptr<OutsideWindow> window_;
    // Where the protocol's text ends: the default one, and the plain one once chosen.
    int defaultEnd_ = 0;
    int httpEnd_ = 0;
    // The first page as its tab first showed it.
    Shot overview_;
    int failures_ = 0;
    int steps_ = 0;
    int shots_ = 0;
};

} // namespace vantrel::road
