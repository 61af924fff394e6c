#include "tools/road/Road.h"

#include "core/CoreConstants.h"
#include "platform/foundation/Error.h"

#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <thread>

namespace vantrel::road {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Where the login form's parts are on the phone screen the app opens by
// default (375 x 667 points at scale 1, under a 20-point status bar).
namespace login {
constexpr Point ProtocolBox{60, 303};
constexpr Point ServerField{180, 303};
constexpr Point LoginField{187, 363};
constexpr Point PasswordField{150, 423};
constexpr Point SignInButton{187, 483};
constexpr Box ButtonArea{20, 460, 335, 46};
constexpr Box ProtocolText{20, 292, 68, 24};
constexpr Box ServerText{110, 290, 145, 25};
constexpr Box LoginText{20, 350, 335, 25};
constexpr Box PasswordText{20, 410, 300, 25};
constexpr std::uint32_t ButtonColour = 0x5fa2dd;
} // namespace login

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const std::string SignInPath(core::constants::SignInMethod);

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

bool loginShown(const Shot& shot) {
    return shot.count(login::ButtonArea, login::ButtonColour, 16) > login::ButtonArea.width * login::ButtonArea.height / 2;
}

// The rightmost column of the protocol label that holds text.
int textEnd(const Shot& shot, Box box) {
    for (int x = box.x + box.width - 1; x >= box.x; --x) {
        if (shot.bright({x, box.y, 1, box.height}, 150) > 0) {
            return x;
        }
    }
    return box.x;
}

// An alert is a white box across the middle of the screen; an empty box when none is shown.
Box alertBox(const Shot& shot) {
    const int x = shot.width() / 2;
    int top = -1, bottom = -1;
    for (int y = 60; y < shot.height() - 60; ++y) {
        const bool white = close(shot.at({x, y}), 0xffffff, 6) && close(shot.at({x - 100, y}), 0xffffff, 6);
        if (white && top < 0) {
            top = y;
        }
        if (white) {
            bottom = y;
        } else if (top >= 0 && y - bottom > 40) {
            break;
        }
    }
    if (top < 0 || bottom - top < 80) {
        return {};
    }
    return {x - 130, top, 260, bottom - top + 1};
}

bool alertShown(const Shot& shot) {
    return alertBox(shot).height > 0;
}

} // namespace

Road::Road(RoadSession& session, std::ostream& out) : session_(session), out_(out) {}

int Road::run() {
    window_ = std::make_unique<OutsideWindow>(session_.display());
    session_.startPortal();
    firstLaunch();
    alerts();
    signIn();
    closeAndRelaunch();
    out_ << "\n" << (failures_ == 0 ? "The road held" : "The road broke") << ": " << steps_ << " steps, "
         << failures_ << " failed checks; pictures in " << session_.options().shots.string() << "\n";
    return failures_;
}

void Road::step(const std::string& title) {
    out_ << "\n" << ++steps_ << ". " << title << "\n";
}

void Road::check(bool held, const std::string& what) {
    out_ << "   " << (held ? "ok    " : "FAILED") << " " << what << "\n";
    if (!held) {
        ++failures_;
    }
}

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
            if (still && condition(last)) {
                out_ << "   ok     " << what << "\n";
                return last;
            }
        }
        std::this_thread::sleep_for(50ms);
    }
    ++failures_;
    if (!last.empty()) {
        save("timed-out", last);
    }
    foundation::raiseError("Road", "never came: " + what + "\n--- app log ---\n" + session_.appLog());
}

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
    file << std::setw(2) << std::setfill('0') << ++shots_ << "-" << name << ".png";
    fs::create_directories(session_.options().shots);
    shot.save((session_.options().shots / file.str()).string());
    out_ << "   picture " << file.str() << "\n";
}

void Road::dismissAlert(const Shot& shot) {
    const Box box = alertBox(shot);
    window_->click({box.x + box.width / 2, box.y + box.height - 22});
    await("the alert goes away", [&](const Shot& s) { return alertBox(s).height == 0; });
}

void Road::chooseProtocol(bool secure) {
    window_->click(login::ProtocolBox);
    const Shot chooser = await("the protocol chooser opens", [&](const Shot& s) { return alertBox(s).height > 0; });
    const Box box = alertBox(chooser);
    window_->click({secure ? box.x + 67 : box.x + 202, box.y + box.height - 22});
    await("the chooser closes", [&](const Shot& s) { return alertBox(s).height == 0 && loginShown(s); });
}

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
    check(shot.bright(login::ServerText, 150) == 0 && shot.bright(login::LoginText, 150) == 0 &&
              shot.bright(login::PasswordText, 150) == 0,
          "server, login and password are empty");
    defaultEnd_ = textEnd(shot, login::ProtocolText);
    check(defaultEnd_ > login::ProtocolText.x, "a protocol is shown");
}

void Road::alerts() {
    step("Sign in with empty fields, then with a wrong password");
    window_->click(login::SignInButton);
    const Shot empty = await("the empty-field alert", alertShown);
    save("alert-empty-fields", empty);
    dismissAlert(empty);
    check(!has(session_.portalLog(), SignInPath), "nothing was sent to the portal");

    chooseProtocol(false);
    const Shot plain = window_->shot();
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
    for (int i = 0; i < 20; ++i) {
        window_->key("BackSpace");
    }
    window_->type(RoadSession::Password);
    window_->click(login::SignInButton);
    const Shot next = await("the login screen makes way", [](const Shot& s) { return !loginShown(s) && !alertShown(s); });
    save("after-sign-in", next);
    check(has(session_.portalLog(), "POST " + SignInPath + " 200"), "the portal accepted the sign-in");
    const std::string settings = readFile(session_.settingsFile());
    check(has(settings, "server=" + session_.portalHost()) && has(settings, "protocol=http://") &&
              has(settings, std::string("login=") + RoadSession::Login),
          "the settings file keeps server, login and protocol");
    check(session_.filesHolding(RoadSession::Password).empty(), "no file holds the password");
    check(session_.keyringPassword() == std::string(RoadSession::Password), "the keyring holds the password");
}

void Road::closeAndRelaunch() {
    step("The window closed, then a second launch");
    window_->close();
    const auto status = session_.awaitAppExit(10s);
    check(status == 0, "the app exits with status 0 (" + (status ? std::to_string(*status) : "still running") + ")");
    session_.launchApp();
    const Shot again = await("the login screen is drawn again", loginShown);
    save("login-second-launch", again);
    check(again.bright(login::ServerText, 150) > 0 && again.bright(login::LoginText, 150) > 0 &&
              again.bright(login::PasswordText, 150) > 0,
          "server, login and password are filled from the kept values");
    check(textEnd(again, login::ProtocolText) == httpEnd_, "the kept protocol is shown");
    window_->click(login::SignInButton);
    const Shot next = await("signed in with the kept values alone", [](const Shot& s) { return !loginShown(s) && !alertShown(s); });
    save("signed-in-again", next);
    check(!fs::exists(session_.reportsFolder()) || fs::is_empty(session_.reportsFolder()), "no report was written");
    window_->close();
    const auto last = session_.awaitAppExit(10s);
    check(last == 0, "the second launch exits with status 0 too");
}

} // namespace vantrel::road
