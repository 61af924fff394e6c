/*
 * Drives the app end to end from outside, as a user would, through an OutsideWindow. Each scenario
 * clicks and types at fixed screen positions, waits with await until a still screenshot meets a
 * condition, saves numbered pictures and records checks. Results are judged from the pictures, the
 * portal's and app's logs, the settings file, the keyring, the environments of child processes and
 * the permissions of the app's folders, all reached through RoadSession. run and runFaults call
 * their scenarios in a fixed order because each one starts from the screen and stored state the
 * previous one left. finish reports the counts and returns the number of failed checks.
 */
#include "tools/road/Road.h"

#include "tools/road/RoadScreens.h"

#include "core/CoreConstants.h"
#include "platform/foundation/Error.h"

#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace vantrel::road {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Reads the whole file as bytes; a file that cannot be opened gives an empty string, so the `has`
// checks on it fail instead of raising.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Matched in the portal log as part of lines such as "POST <path> 401" and "POST <path> 200".
const std::string SignInPath(core::constants::SignInMethod);

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

} // namespace

// Keeps references only: the session and the stream must outlive the Road.
Road::Road(RoadSession& session, std::ostream& out) : session_(session), out_(out) {}

// Old pictures go first so numbering starts at 01; the window is opened on the session's display
// before the portal starts.
void Road::begin() {
    clearShots();
    window_ = std::make_unique<OutsideWindow>(session_.display());
    session_.startPortal();
}

// Order matters: portalGone leaves the app signed in with a page open, which windowTurned turns
// and then closes. settingsUnreadable signs in again and so rewrites the settings file and keyring
// that keyringLocked reads.
int Road::runFaults() {
    begin();
    portalGone();
    windowTurned();
    settingsUnreadable();
    keyringLocked();
    return finish();
}

int Road::runLoginPictures() {
    // Unlike begin, this neither clears old pictures nor starts the portal; only the first login
    // screen is looked at.
    window_ = std::make_unique<OutsideWindow>(session_.display());
    step("First launch: the login screen with its pictures");
    session_.launchApp();
    const Shot shot = await("the login screen is drawn", loginShown);
    save("login-pictures", shot);
    // Pixels inside the logo's box within 48 of its colour. They must cover more than a third of
    // the box, e.g. over 2700 for a 90 by 90 box.
    const int logo = shot.count(login::Logo, login::LogoColour, 48);
    check(logo > login::Logo.width * login::Logo.height / 3, "the logo is drawn (" + std::to_string(logo) + " pixels)");
    // Dark as the picture's ground, with its faint lines across it.
    const int area = login::Pattern.width * login::Pattern.height;
    const int dark = shot.count(login::Pattern, login::PlainBackground, 24);
    const int lines = dark - shot.count(login::Pattern, login::PlainBackground, 4);
    check(dark > area * 3 / 5 && lines > 1000, "the background's pattern is drawn (" + std::to_string(dark) +
                                                   " dark pixels, " + std::to_string(lines) + " on its lines)");
    closeApp("the app");
    return finish();
}

// Zero failed checks gives 0; each failed check adds one.
int Road::finish() {
    out_ << "\n" << (failures_ == 0 ? "The road held" : "The road broke") << ": " << steps_ << " steps, "
         << failures_ << " failed checks; pictures in " << session_.options().shots.string() << "\n";
    return failures_;
}

// Each scenario picks up where the last stopped: firstLaunch records defaultEnd_, alerts records
// httpEnd_ and menuToPage records overview_. Later scenarios compare against these.
int Road::run() {
    begin();
    firstLaunch();
    alerts();
    signIn();
    menuToPage();
    tabs();
    secretsKept();
    leftLinkFollowed();
    closeAndRelaunch();
    return finish();
}

// Only .png files go; other files and subfolders stay, and a missing folder is skipped.
void Road::clearShots() {
    // Pictures of an earlier run would pass for this one's.
    if (fs::exists(session_.options().shots)) {
        for (const auto& entry : fs::directory_iterator(session_.options().shots)) {
            if (entry.path().extension() == ".png") {
                fs::remove(entry.path());
            }
        }
    }
}

void Road::step(const std::string& title) {
    out_ << "\n" << ++steps_ << ". " << title << "\n";
}

// A failed check is counted and the road goes on, unlike a timed-out await, which raises.
void Road::check(bool held, const std::string& what) {
    out_ << "   " << (held ? "ok    " : "FAILED") << " " << what << "\n";
    if (!held) {
        ++failures_;
    }
}

// Polls every 50 ms. A shot is judged only when it has the size of the one before and under 40 of
// its pixels differ beyond tolerance 4. The first shot after the window appears, or after a
// resize, therefore never passes.
Shot Road::await(const std::string& what, const Condition& condition, std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    Shot last;
    while (std::chrono::steady_clock::now() < until) {
        if (window_->find()) {
            Shot previous = std::move(last);
            last = window_->shot();
            // A screen still moving (an alert sliding in) is not yet one to act on.
            const bool still = !previous.empty() && previous.width() == last.width() &&
                               previous.height() == last.height() &&
                               last.differences(previous, {0, 0, last.width(), last.height()}, 4) < 40;
            // A condition that holds on a still screen ends the wait at once; while the window
            // cannot be found, the last shot is kept.
            if (still && condition(last)) {
                out_ << "   ok     " << what << "\n";
                return last;
            }
        }
        std::this_thread::sleep_for(50ms);
    }
    // Counts the failure and saves the last shot as "timed-out", then raises with the app's log
    // attached. This ends the whole run before finish.
    ++failures_;
    if (!last.empty()) {
        save("timed-out", last);
    }
    foundation::raiseError("Road", "never came: " + what + "\n--- app log ---\n" + session_.appLog());
}

// Unlike await, a timeout here only records a failed check and returns false. The condition is
// always tried at least once, even with a zero timeout.
bool Road::awaitLog(const std::string& what, const std::function<bool()>& condition,
                    std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) {
            check(false, what);
            return false;
        }
        std::this_thread::sleep_for(50ms);
    }
    check(true, what);
    return true;
}

void Road::save(const std::string& name, const Shot& shot) {
    std::ostringstream file;
    // Counter padded to two digits: the third picture named "login" becomes "03-login.png", so
    // names sort in order up to 99.
    file << std::setw(2) << std::setfill('0') << ++shots_ << "-" << name << ".png";
    // Created on every save, since clearShots may have found no folder.
    fs::create_directories(session_.options().shots);
    shot.save((session_.options().shots / file.str()).string());
    out_ << "   picture " << file.str() << "\n";
}

// Clicks the alert box's middle, 22 pixels above its lower edge, then waits until no alert box is
// found (height 0).
void Road::dismissAlert(const Shot& shot) {
    const Box box = alertBox(shot);
    window_->click({box.x + box.width / 2, box.y + box.height - 22});
    await("the alert goes away", [&](const Shot& s) { return alertBox(s).height == 0; });
}

// The chooser is found the same way as an alert. Its left choice, at 67 pixels from the box's left
// edge, is the secure protocol; its right one, at 202, is the plain one. The wait only ends back
// on the login screen.
void Road::chooseProtocol(bool secure) {
    window_->click(login::ProtocolBox);
    const Shot chooser = await("the protocol chooser opens", [&](const Shot& s) { return alertBox(s).height > 0; });
    const Box box = alertBox(chooser);
    window_->click({secure ? box.x + 67 : box.x + 202, box.y + box.height - 22});
    await("the chooser closes", [&](const Shot& s) { return alertBox(s).height == 0 && loginShown(s); });
}

// Control+A selects the field's whole text so a single BackSpace clears it before typing.
void Road::clearAndType(Point field, const std::string& text) {
    window_->click(field);
    window_->key("a", true);
    window_->key("BackSpace");
    window_->type(text);
}

void Road::firstLaunch() {
    step("First launch: the login screen, empty, with the default protocol");
    session_.launchApp();
    const Shot shot = await("the login screen is drawn", loginShown);
    save("login-first-launch", shot);
    // A field with no pixel brighter than 150 in its text area is taken to be empty.
    check(shot.bright(login::ServerText, 150) == 0 && shot.bright(login::LoginText, 150) == 0 &&
              shot.bright(login::PasswordText, 150) == 0,
          "server, login and password are empty");
    // Where the protocol's text ends stands for which protocol is shown; later steps compare
    // against this, with the plain protocol's shorter text ending earlier.
    defaultEnd_ = textEnd(shot, login::ProtocolText);
    check(defaultEnd_ > login::ProtocolText.x, "a protocol is shown");
}

void Road::alerts() {
    step("Sign in with empty fields, then with a wrong password");
    window_->click(login::SignInButton);
    const Shot empty = await("the empty-field alert", alertShown);
    save("alert-empty-fields", empty);
    dismissAlert(empty);
    // An empty form must be refused in the app: no sign-in request line may appear in the portal
    // log.
    check(!has(session_.portalLog(), SignInPath), "nothing was sent to the portal");

    chooseProtocol(false);
    const Shot plain = window_->shot();
    // Taken right after chooseProtocol, whose last await already waited for a still screen.
    httpEnd_ = textEnd(plain, login::ProtocolText);
    check(httpEnd_ < defaultEnd_, "the protocol changed to the shorter, plain one");
    window_->click(login::ServerField);
    window_->type(session_.portalHost());
    window_->click(login::LoginField);
    window_->type(RoadSession::Login);
    window_->click(login::PasswordField);
    window_->type("wrong-password");
    const Shot filled = window_->shot();
    save("login-wrong-password", filled);
    check(filled.bright(login::ServerText, 150) > 0 && filled.bright(login::LoginText, 150) > 0 &&
              filled.bright(login::PasswordText, 150) > 0,
          "the typed values show in the fields");
    window_->click(login::SignInButton);
    const Shot failed = await("the sign-in failure alert", alertShown);
    save("alert-sign-in-failed", failed);
    check(has(session_.portalLog(), "POST " + SignInPath + " 401"), "the portal refused the sign-in");
    // Compared only inside the alert's box: over 200 differing pixels means a different message.
    check(failed.differences(empty, alertBox(failed)) > 200, "the failure alert says something else than the empty-field one");
    dismissAlert(failed);
}

void Road::signIn() {
    step("The right values, the protocol changed twice through the chooser: the main container");
    chooseProtocol(true);
    check(textEnd(window_->shot(), login::ProtocolText) == defaultEnd_, "the secure protocol is back");
    chooseProtocol(false);
    check(textEnd(window_->shot(), login::ProtocolText) == httpEnd_, "the plain protocol again");
    window_->click(login::PasswordField);
    // The field still holds "wrong-password" (14 characters); 20 BackSpaces clear it with room to
    // spare.
    for (int i = 0; i < 20; ++i) {
        window_->key("BackSpace");
    }
    window_->type(RoadSession::Password);
    window_->click(login::SignInButton);
    // The welcome screen has no test of its own: it is whatever still screen is neither login,
    // alert nor main container.
    const Shot welcome = await("the welcome screen", [](const Shot& s) { return !loginShown(s) && !alertShown(s) && !mainShown(s); });
    save("welcome", welcome);
    const Shot container = await("the main container", mainShown);
    save("main-container", container);
    check(!menuOpen(container), "the menu starts closed");
    check(has(session_.portalLog(), "POST " + SignInPath + " 200"), "the portal accepted the sign-in");
    const std::string settings = readFile(session_.settingsFile());
    check(has(settings, "server=" + session_.portalHost()) && has(settings, "protocol=http://") &&
              has(settings, std::string("login=") + RoadSession::Login),
          "the settings file keeps server, login and protocol");
    // The password must reach the keyring and no file; both come from the session's own searches.
    check(session_.filesHolding(RoadSession::Password).empty(), "no file holds the password");
    check(session_.keyringPassword() == std::string(RoadSession::Password), "the keyring holds the password");
}

// Counts successful GET lines for the navigation method in the portal log; callers use it to tell
// whether a list really came from the portal.
int Road::navigationRequests() const {
    const std::string log = session_.portalLog();
    const std::string line = "GET " + std::string(core::constants::NavigationMethod) + " 200";
    int found = 0;
    for (auto at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) {
        ++found;
    }
    return found;
}

// Each line naming the page's path is checked on its own. The report counts only if that same line
// says it came before the document's scripts, was issued by this portal and carries the expected
// userName. For the log's last line, find gives npos and substr takes the rest.
bool Road::contextReported(const std::string& path) const {
    const std::string log = session_.portalLog();
    const std::string line = "page context from the \"page\" of \"" + path + "\"";
    for (auto at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) {
        const std::string rest = log.substr(at, log.find('\n', at) - at);
        if (has(rest, "before the document's scripts") && has(rest, "(issued by this portal)") &&
            has(rest, std::string("\"userName\":\"") + RoadSession::Login + "\"")) {
            return true;
        }
    }
    return false;
}

void Road::menuToPage() {
    step("The menu, its first entry, a folder, back, and a page: a tab with the dashboard");
    window_->click(main::MenuButton);
    const Shot menu = await("the menu slides open", menuOpen);
    save("menu-open", menu);
    window_->click(main::row(0));
    // The list counts as changed only when both its title and its rows differ from the shot
    // before, not merely when the screen is still.
    const Shot top = await("the first entry's list", [&](const Shot& s) {
        return menuOpen(s) && !same(s, menu, main::ListTitle) && !same(s, menu, main::MenuList);
    });
    save("menu-dashboards", top);
    check(navigationRequests() == 1, "the list came from the portal");
    window_->click(main::row(0));
    const Shot folder = await("the folder's list", [&](const Shot& s) {
        return menuOpen(s) && !same(s, top, main::ListTitle) && !same(s, top, main::MenuList);
    });
    save("menu-folder", folder);
    check(navigationRequests() == 2, "the folder's list came from the portal");
    window_->click(main::ListBack);
    const Shot back = await("back to the first entry's list", [&](const Shot& s) { return menuOpen(s) && same(s, top, main::MenuList); });
    save("menu-back", back);
    // The demo portal's top level: three folders, then its pages.
    window_->click(main::row(3));
    // overview_ becomes the reference picture of this page; later steps compare main::Page against
    // it.
    overview_ = await("the page's dashboard drawn in a tab", dashboardShown, 30s);
    save("dashboard-first-page", overview_);
    check(selected(overview_, main::FirstTab), "its tab is open and selected");
    awaitLog("the page told the portal its context before its own scripts ran",
             [&] { return contextReported("dashboards/overview"); });
}

// Relies on the menu reopening on the top-level list, where row(4) is the page after the first.
void Road::tabs() {
    step("A second page, switching tabs, closing the selected one, full screen and back");
    window_->click(main::MenuButton);
    await("the menu opens on the list left open", [](const Shot& s) { return menuOpen(s); });
    window_->click(main::row(4));
    const Shot second = await("the second page in a second tab", [&](const Shot& s) {
        return dashboardShown(s) && selected(s, main::SecondTab) && !same(s, overview_, main::Page);
    }, 30s);
    save("dashboard-second-page", second);
    awaitLog("the second page told the portal its context", [&] { return contextReported("dashboards/alerts"); });

    window_->click(main::FirstTabTitle);
    const Shot switched = await("the first tab shows its page again", [&](const Shot& s) {
        return dashboardShown(s) && selected(s, main::FirstTab) && same(s, overview_, main::Page);
    }, 30s);
    save("tab-switched", switched);

    window_->click(main::FullScreenButton);
    const Shot full = await("the page full screen", [](const Shot& s) {
        // The page over everything: no tab strip, its chart higher up.
        return !selected(s, main::FirstTab) && s.count(main::FullScreenBars, main::BarColour, 10) > 1000;
    });
    save("full-screen", full);
    window_->click(main::FullScreenClose);
    const Shot returned = await("the page back in its tab", [&](const Shot& s) {
        return dashboardShown(s) && selected(s, main::FirstTab) && same(s, overview_, main::Page);
    }, 30s);
    save("full-screen-closed", returned);

    // Closing the first tab moves the second one into the first place. So the first place is
    // selected showing the second page, and the second place is no longer selected.
    window_->click(main::FirstTabClose);
    const Shot closed = await("the selected tab closed, the other one shown", [&](const Shot& s) {
        return dashboardShown(s) && selected(s, main::FirstTab) && same(s, second, main::Page) &&
               !selected(s, main::SecondTab);
    }, 30s);
    save("tab-closed", closed);
}

void Road::secretsKept() {
    step("A page behind the page credential: no secret in the web engine's processes, no folder or file open to others");
    window_->click(main::MenuButton);
    const Shot menu = await("the menu opens on the list left open", [](const Shot& s) { return menuOpen(s); });
    // The top level's first folder holds the pages that ask for the credential.
    window_->click(main::row(0));
    await("the folder's list", [&](const Shot& s) { return menuOpen(s) && !same(s, menu, main::MenuList); });
    window_->click(main::row(0));
    const Shot page = await("the page's dashboard drawn in its own tab, drawn selected", [&](const Shot& s) {
        return dashboardShown(s) && selected(s, main::SecondTab) && !selected(s, main::FirstTab) &&
               !same(s, overview_, main::Page);
    }, 30s);
    save("dashboard-with-credential", page);
    check(has(session_.portalLog(), "GET /dashboards/finance/cash-flow 200"),
          "the portal served the page to the credential the app took from its environment");

    const std::vector<std::string> children = session_.childEnvironments();
    // Matches child environments by the start of the text, which holds the process name.
    const auto started = [&](const std::string& name) {
        return std::any_of(children.begin(), children.end(), [&](const std::string& c) { return c.starts_with(name); });
    };
    check(started("WebKitWebProces") && started("WebKitNetworkPr"),
          "the environments of the web and network processes could be read");
    std::string leaks;
    for (const std::string& child : children) {
        // A leak is any child whose environment text holds the variable's name or the page
        // password; it is reported by the text before its first ':'.
        if (has(child, "VANTREL_PAGE") || has(child, RoadSession::PagePassword)) {
            leaks += " " + child.substr(0, child.find(':'));
        }
    }
    check(leaks.empty(), "no secret in the environment of any of the app's " + std::to_string(children.size()) +
                             " child processes" + (leaks.empty() ? "" : ": found in" + leaks));

    // The engine writes its store as it goes; a page just loaded has left cookies and a cache behind.
    int files = 0;
    std::string open;
    const auto expect = [&](const fs::path& path, fs::perms mode) {
        // symlink_status with mask gives the entry's own permission bits. Anything other than the
        // exact mode is reported, stricter modes included.
        const fs::perms found = fs::symlink_status(path).permissions() & fs::perms::mask;
        if (found != mode) {
            std::ostringstream octal;
            // Bits printed in octal, e.g. a folder open to others shows as 755.
            octal << " " << path.string() << " (" << std::oct << static_cast<unsigned>(found) << ")";
            open += octal.str();
        }
    };
    for (const fs::path& folder : session_.appFolders()) {
        if (!fs::exists(folder)) {
            continue;
        }
        expect(folder, fs::perms::owner_all);
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            // Links are skipped, and entries that are neither folders nor regular files are
            // neither checked nor counted.
            if (entry.is_symlink()) {
                continue;
            }
            if (entry.is_directory()) {
                expect(entry.path(), fs::perms::owner_all);
            } else if (entry.is_regular_file()) {
                expect(entry.path(), fs::perms::owner_read | fs::perms::owner_write);
                ++files;
            }
        }
    }
    // Expects at least two app folders, the second holding the engine's cookie store, and more
    // than three files seen, so an empty walk cannot pass.
    check(fs::exists(session_.appFolders()[1] / "webkit" / "cookies.sqlite") && files > 3,
          "the walk saw the cookie store and the engine's files (" + std::to_string(files) + ")");
    check(open.empty(), "every folder of the app is 0700 and every file 0600" + (open.empty() ? "" : ", not:" + open));
}

void Road::leftLinkFollowed() {
    step("A link at the left of the page, followed");
    const std::string home = "GET " + session_.homePagePath() + " 200";
    // Counts every successful GET of the home page so far, so a new one after the click shows the
    // link was followed.
    const auto served = [&] {
        const std::string log = session_.portalLog();
        int count = 0;
        for (auto at = log.find(home); at != std::string::npos; at = log.find(home, at + 1)) {
            ++count;
        }
        return count;
    };
    const int before = served();
    // Waits until the page from secretsKept is drawn with the menu closed before clicking the link
    // on it.
    const Shot page = await("the page shown, the menu closed", [](const Shot& s) { return dashboardShown(s) && !menuOpen(s); });
    window_->click(main::HomeLink);
    const Shot followed = await("the link's page drawn in the same tab", [&](const Shot& s) {
        // The page behind the credential is in the second tab.
        return dashboardShown(s) && selected(s, main::SecondTab) && !same(s, page, main::Page);
    }, 30s);
    save("left-link-followed", followed);
    awaitLog("the portal served the page the link names", [&] { return served() > before; });
}

// Handles up to three alerts in a row; a fourth would stay open.
void Road::dismissAlerts() {
    // A failed request may bring its own alert before the screen's.
    for (int i = 0; i < 3; ++i) {
        // The condition always holds, so this only waits for a still screen.
        const Shot shot = await("an alert, or none", [](const Shot&) { return true; });
        if (!alertShown(shot)) {
            return;
        }
        dismissAlert(shot);
    }
}

// Types into the fields as they are; callers with a possibly filled password field clear it first.
void Road::fillLogin(const std::string& password) {
    chooseProtocol(false);
    window_->click(login::ServerField);
    window_->type(session_.portalHost());
    window_->click(login::LoginField);
    window_->type(RoadSession::Login);
    window_->click(login::PasswordField);
    window_->type(password);
}

void Road::closeApp(const std::string& launch) {
    window_->close();
    // An empty result means the app did not exit in time; it does not compare equal to 0, so the
    // check fails.
    const auto status = session_.awaitAppExit(10s);
    check(status == 0, launch + " exits with status 0");
}

void Road::portalGone() {
    step("The portal stops during the road, then comes back");
    session_.launchApp();
    await("the login screen is drawn", loginShown);
    // The portal is stopped with the login screen up, so the sign-in request itself fails.
    session_.stopPortal();
    fillLogin(RoadSession::Password);
    window_->click(login::SignInButton);
    const Shot refused = await("an alert says the sign-in failed", alertShown);
    save("portal-gone-sign-in", refused);
    dismissAlerts();
    check(session_.appRunning(), "the app is still running");
    // Taken without waiting: dismissAlerts has just left a still screen with no alert.
    check(loginShown(window_->shot()), "the login screen stays, its form filled");
    session_.startPortal();
    window_->click(login::SignInButton);
    await("with the portal back, the main container", mainShown, 30s);

    window_->click(main::MenuButton);
    const Shot menu = await("the menu slides open", menuOpen);
    session_.stopPortal();
    // Counted while the portal is down; the later list must push the count past this.
    const int before = navigationRequests();
    window_->click(main::row(0));
    const Shot failed = await("an alert says the list could not be loaded", alertShown);
    save("portal-gone-menu", failed);
    dismissAlerts();
    check(session_.appRunning(), "the app is still running");
    session_.startPortal();
    window_->click(main::ListBack);
    await("back to the main menu", [&](const Shot& s) { return menuOpen(s) && same(s, menu, main::MenuList); });
    // The demo portal forgets its sessions when it stops: the app's one is refused.
    window_->click(main::row(0));
    const Shot gone = await("with the portal back, an alert: the session is gone", alertShown);
    save("portal-back-session-gone", gone);
    check(has(session_.portalLog(), "GET " + std::string(core::constants::NavigationMethod) + " 401"),
          "the portal refused the old session");
    dismissAlerts();
    closeApp("the app");

    // A fresh launch fills server, login and password from the kept values, so signing in needs
    // one click.
    session_.launchApp();
    await("the login screen, filled", loginShown);
    window_->click(login::SignInButton);
    await("signed in again with the kept values", mainShown, 30s);
    window_->click(main::MenuButton);
    await("the menu slides open", menuOpen);
    window_->click(main::row(0));
    const Shot list = await("the list", [&](const Shot& s) {
        return menuOpen(s) && !same(s, menu, main::MenuList) && navigationRequests() > before;
    });
    save("portal-back-menu", list);
    // Leaves a page open in the first tab for windowTurned; overview_ is replaced by this run's
    // picture.
    window_->click(main::row(3));
    overview_ = await("a page's dashboard", dashboardShown, 30s);
    save("portal-back-page", overview_);
}

void Road::windowTurned() {
    step("The window turned and resized with a page open");
    // Control+Right is sent to the app, which turns its own window.
    window_->key("Right", true);
    const Shot landscape = await("the window in landscape, the page still drawn", [](const Shot& s) {
        // The header band, rows 22 to 66, must hold more than 30 header-coloured pixels per column
        // of width. The page area must also show over 8000 white and over 500 bar-coloured pixels.
        return s.width() > s.height() && s.count({0, 22, s.width(), 45}, main::HeaderColour, 12) > s.width() * 30 &&
               s.count({24, 226, s.width() - 48, 100}, 0xffffff, 4) > 8000 &&
               s.count({24, 226, s.width() - 48, 150}, main::BarColour, 10) > 500;
    });
    save("turned-landscape", landscape);
    window_->key("Left", true);
    const Shot portrait = await("back in portrait, the page as before", [&](const Shot& s) {
        return s.width() < s.height() && dashboardShown(s) && same(s, overview_, main::Page);
    }, 30s);
    save("turned-back", portrait);
    window_->resize(480, 760);
    const Shot wide = await("resized, the screen fills the window", [](const Shot& s) {
        return s.width() == 480 && s.height() == 760 &&
               s.count({0, 22, 480, 45}, main::HeaderColour, 12) > 480 * 30 &&
               s.count({24, 226, 430, 150}, main::BarColour, 10) > 500;
    });
    save("resized", wide);
    // Back to 375 by 667: main::Page can only match overview_ again at the size that picture was
    // taken at.
    window_->resize(375, 667);
    await("resized back, the page as before", [&](const Shot& s) {
        return s.width() == 375 && dashboardShown(s) && same(s, overview_, main::Page);
    }, 30s);
    closeApp("the app");
}

void Road::settingsUnreadable() {
    step("The settings file made unreadable between two launches");
    {
        // The inner scope closes the file before the app starts. The values written are bytes that
        // are not valid UTF-8.
        std::ofstream broken(session_.settingsFile(), std::ios::binary | std::ios::trunc);
        broken << "[settings]\nserver=\xff\xfe\nlogin=\xc3\n";
    }
    session_.launchApp();
    const Shot shot = await("the login screen is drawn", loginShown);
    save("settings-unreadable", shot);
    check(session_.appRunning(), "the app started");
    check(shot.bright(login::ServerText, 150) == 0 && shot.bright(login::LoginText, 150) == 0,
          "server and login start empty");
    // The app must have written some report within 5 seconds; what it says is not read.
    awaitLog("the unreadable file was reported", [&] {
        return fs::exists(session_.reportsFolder()) && !fs::is_empty(session_.reportsFolder());
    }, 5s);
    window_->click(login::PasswordField);
    // Clears whatever the keyring put in the password field before fillLogin types it again.
    for (int i = 0; i < 20; ++i) {
        window_->key("BackSpace");
    }
    fillLogin(RoadSession::Password);
    window_->click(login::SignInButton);
    await("signed in", mainShown, 30s);
    const std::string settings = readFile(session_.settingsFile());
    // Only server and protocol are looked for; the file must have been written anew by the
    // sign-in.
    check(has(settings, "server=" + session_.portalHost()) && has(settings, "protocol=http://"),
          "the sign-in wrote a new settings file");
    closeApp("the app");
}

void Road::keyringLocked() {
    step("The keyring locked, then unlocked again");
    // The step's title holds the keyring locked for this launch, so server and login may show but
    // the password must not.
    session_.launchApp(true);
    const Shot shot = await("the login screen is drawn", loginShown);
    save("keyring-locked", shot);
    check(shot.bright(login::ServerText, 150) > 0 && shot.bright(login::LoginText, 150) > 0,
          "server and login are filled from the settings file");
    check(shot.bright(login::PasswordText, 150) == 0, "the password, kept in the locked keyring, is not filled");
    closeApp("the app with the keyring locked");
    // The locked launch must not have erased the password.
    check(session_.keyringPassword() == std::string(RoadSession::Password), "the keyring still holds the password");
    session_.launchApp();
    await("the login screen is drawn", loginShown);
    window_->click(login::SignInButton);
    const Shot signedIn = await("signed in with the kept values alone", mainShown, 30s);
    save("keyring-unlocked", signedIn);
    closeApp("the app");
}

void Road::closeAndRelaunch() {
    step("The window closed, then a second launch");
    window_->close();
    const auto status = session_.awaitAppExit(10s);
    // Prints the exit status, or "still running" when none came within 10 seconds.
    check(status == 0, "the app exits with status 0 (" + (status ? std::to_string(*status) : "still running") + ")");
    session_.launchApp();
    const Shot again = await("the login screen is drawn again", loginShown);
    save("login-second-launch", again);
    check(again.bright(login::ServerText, 150) > 0 && again.bright(login::LoginText, 150) > 0 &&
              again.bright(login::PasswordText, 150) > 0,
          "server, login and password are filled from the kept values");
    // The plain protocol chosen in alerts must come back, its text ending where httpEnd_ recorded.
    check(textEnd(again, login::ProtocolText) == httpEnd_, "the kept protocol is shown");
    window_->click(login::SignInButton);
    const Shot next = await("signed in with the kept values alone", mainShown);
    save("signed-in-again", next);
    // No report is expected here: this run never spoiled the settings file.
    check(!fs::exists(session_.reportsFolder()) || fs::is_empty(session_.reportsFolder()), "no report was written");
    window_->close();
    const auto last = session_.awaitAppExit(10s);
    check(last == 0, "the second launch exits with status 0 too");
}

} // namespace vantrel::road
