#include "tools/portal-demo/DemoPortal.h"

#include "core/CoreConstants.h"
#include "platform/foundation/DiagnosticLog.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/URLOrigin.h"
#include "tools/portal-demo/DashboardPage.h"
#include "tools/portal-demo/RandomText.h"

#include <httplib.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <memory>
#include <string_view>

namespace vantrel::demo {
namespace {

namespace constants = vantrel::core::constants;
using nlohmann::json;

constexpr std::string_view JsonType = "application/json; charset=utf-8";
constexpr std::string_view PagesRealm = "Vantrel demo dashboards";
constexpr std::string_view ApiRealm = "Vantrel demo portal";
constexpr std::size_t ReportLimit = 16 * 1024;

// Compares secrets without stopping at the first differing byte.
bool sameSecret(std::string_view given, std::string_view expected) {
    // A length mismatch answers false at once; for equal lengths every byte is visited and the
    // XORs are ORed together, so "ab" against "ac" ends with difference 1 and false.
    if (given.size() != expected.size()) {
        return false;
    }
    unsigned char difference = 0;
    for (std::size_t i = 0; i < given.size(); ++i) {
        difference |= static_cast<unsigned char>(given[i] ^ expected[i]);
    }
    return difference == 0;
}

bool sameTextIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Each char is cast to unsigned char first, because std::tolower is undefined for negative
        // values other than EOF.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

std::string param(const httplib::Request& request, std::string_view key) {
    // httplib keys its parameters by std::string, hence the copy.
    return request.get_param_value(std::string(key));
}

void answerJson(httplib::Response& response, int status, const json& body) {
    response.status = status;
    // set_content takes the content type as a C string.
    response.set_content(body.dump(), std::string(JsonType).c_str());
}

void answerError(httplib::Response& response, int status, const std::string& message) {
    answerJson(response, status, json{{"error", message}});
}

// The page's frame comes from the other loopback name, a second origin on
// the same server: localhost for a page at 127.0.0.1, and the other way round.
std::string frameOrigin(const httplib::Request& request, int port) {
    std::string host = request.get_header_value("Host");
    host = host.substr(0, host.rfind(':'));
    return "http://" + std::string(foundation::URLOrigin::sameHost(host, "localhost") ? "127.0.0.1" : "localhost") +
           ":" + std::to_string(port);
}

} // namespace

// data_ is loaded from options_.dataFile, so options_ must stay declared before data_ in the
// class: the declaration order, not this list, decides which is initialised first.
DemoPortal::DemoPortal(DemoPortalOptions options)
    : options_(std::move(options)), data_(DemoData::load(options_.dataFile)),
      server_(std::make_unique<httplib::Server>()) {
    // The handler captures this, so the server must not serve after the portal is gone; the
    // destructor stops it first.
    auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        route(request, response);
    };
    // Context reports are small; nothing else is posted with a body.
    server_->set_payload_max_length(ReportLimit);
    // Idle browser connections must not hold up stop() for long.
    server_->set_keep_alive_timeout(1);
    // One line a request: what the portal was asked and what it answered.
    // The path only: a query may carry a login or a password.
    server_->set_logger([](const httplib::Request& request, const httplib::Response& response) {
        foundation::DiagnosticLog::write("demo portal: " + request.method + " " + request.path + " " +
                                         std::to_string(response.status));
    });
    // Every GET and POST path reaches route, which answers 404 for anything it does not know.
    server_->Get(".*", handler);
    server_->Post(".*", handler);
    // The library's default puts the exception text into a response header;
    // the demo keeps it in its own log instead.
    server_->set_exception_handler(
        [](const httplib::Request& request, httplib::Response& response, std::exception_ptr error) {
            foundation::DiagnosticLog::write("demo portal: " + request.method + " " + request.path +
                                             " failed: " + foundation::Error::fromException(error).what());
            // The client sees only a generic 500 body; the details go to the log.
            answerError(response, 500, "internal error");
        });
    // The library's default also shares the port with any other listener on
    // it, so a second portal would start without a word and answer some of
    // the requests: a taken port must fail instead.
    server_->set_socket_options([](socket_t socket) {
        int yes = 1;
        // Only SO_REUSEADDR is set, so a port held only by closing connections can be bound again,
        // while a port another listener holds is refused.
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
}

DemoPortal::~DemoPortal() {
    stop();
}

int DemoPortal::start() {
    // Assigning a new thread to a joinable serving_ would call std::terminate, so a second start
    // without stop is refused with an Error.
    if (serving_.joinable()) {
        foundation::raiseError("DemoPortal", "the demo portal is already serving");
    }
    const std::string host = "127.0.0.1";
    // With port 0 the system picks a free port, and bind_to_any_port returns it or -1 on failure;
    // a fixed port is kept only when bind_to_port succeeds.
    int bound = options_.port == 0 ? server_->bind_to_any_port(host)
                                   : (server_->bind_to_port(host, options_.port) ? options_.port : -1);
    if (bound <= 0) {
        foundation::raiseError("DemoPortal", "cannot listen on " + host + ":" + std::to_string(options_.port) +
                                                 ": the port is taken (another demo portal?); stop what uses it,"
                                                 " or choose another port with --port or VANTREL_DEMO_PORT");
    }
    port_ = bound;
    // The flag is shared through a shared_ptr captured by value, so the thread and the wait below
    // see the same atomic. It lets the wait end when listening fails at once, instead of spinning
    // forever.
    auto ended = std::make_shared<std::atomic<bool>>(false);
    serving_ = std::thread([this, ended] {
        server_->listen_after_bind();
        *ended = true;
    });
    // stop() only reaches a server that has begun listening.
    while (!server_->is_running() && !*ended) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return port_;
}

void DemoPortal::stop() {
    if (serving_.joinable()) {
        // Stopping the server makes listen_after_bind return, so the join finishes. Once joined,
        // the thread is no longer joinable, which makes a second stop do nothing.
        server_->stop();
        serving_.join();
    }
}

std::string DemoPortal::address() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

std::string DemoPortal::pageAddress() const {
    std::string path = data_.firstPagePath();
    return path.empty() ? std::string() : address() + options_.pagesPrefix + "/" + path;
}

void DemoPortal::route(const httplib::Request& request, httplib::Response& response) {
    const std::string signInPath = options_.apiPrefix + std::string(constants::SignInMethod);
    const std::string navigationPath = options_.apiPrefix + std::string(constants::NavigationMethod);
    // HEAD is accepted wherever GET is.
    const bool reading = request.method == "GET" || request.method == "HEAD";

    // API and frame paths are matched exactly and before pages, so a page path cannot shadow them,
    // even with an empty pages prefix.
    if (request.path == signInPath || request.path == navigationPath) {
        const bool isSignIn = request.path == signInPath;
        // Sign-in takes only POST and navigation only GET or HEAD; a wrong method gets 405 and an
        // Allow header.
        if (isSignIn ? request.method != "POST" : !reading) {
            response.set_header("Allow", isSignIn ? "POST" : "GET");
            answerError(response, 405, "method not allowed");
        } else if (isSignIn) {
            signIn(request, response);
        } else {
            navigation(request, response);
        }
        return;
    }
    if (request.path == DashboardPage::FramePath || request.path == DashboardPage::ReportPath) {
        const bool isFrame = request.path == DashboardPage::FramePath;
        if (isFrame ? !reading : request.method != "POST") {
            response.set_header("Allow", isFrame ? "GET" : "POST");
            answerError(response, 405, "method not allowed");
        } else if (isFrame) {
            frame(request, response);
        } else {
            contextReport(request, response);
        }
        return;
    }
    const std::string pagesStart = options_.pagesPrefix + "/";
    // With an empty prefix this start is "/", so every other GET path is looked up as a page; a
    // POST to a page path falls through to 404.
    if (reading && request.path.starts_with(pagesStart)) {
        page(request, response, request.path.substr(pagesStart.size()));
        return;
    }
    answerError(response, 404, "not found");
}

void DemoPortal::signIn(const httplib::Request& request, httplib::Response& response) {
    // Every sign-in answer carries a fresh session cookie, as a real portal's would.
    response.set_header("Set-Cookie",
                        std::string(constants::SharedCookieName) + "=" + randomText(16) + "; Path=/; HttpOnly");
    // The answer carries a token, so it must not be cached.
    response.set_header("Cache-Control", "no-store");

    // These three parameters must equal fixed values; any other kind of sign-in is refused before
    // the credentials are looked at.
    const bool wellFormed = param(request, constants::SignInGrantKey) == constants::SignInPasswordKey &&
                            param(request, constants::SignInClientKey) == constants::SignInClientValue &&
                            param(request, constants::SignInVersionKey) == constants::SignInVersionValue;
    if (!wellFormed) {
        answerError(response, 401, "unsupported sign-in request");
        return;
    }
    const std::string login = param(request, constants::SignInLoginKey);
    // Both comparisons run before either result is used, so a wrong login and a wrong password
    // take the same path.
    const bool loginMatches = sameSecret(login, options_.user);
    const bool passwordMatches = sameSecret(param(request, constants::SignInPasswordKey), options_.password);
    if (!loginMatches || !passwordMatches) {
        answerError(response, 401, "wrong login or password");
        return;
    }
    // 24 random bytes give a 48-character hex token. Tokens are never removed, so each stays valid
    // until the portal ends.
    std::string token = randomText(24);
    {
        std::lock_guard lock(tokensMutex_);
        tokens_.insert(token);
    }
    // The answer is the stored profile plus the new token and the login as sent.
    json body = data_.user();
    body[std::string(constants::LoginTokenJson)] = token;
    body[std::string(constants::LoginValue1Json)] = login;
    answerJson(response, 200, body);
}

bool DemoPortal::holdsIssuedToken(const httplib::Request& request) {
    const std::string header = request.get_header_value("Authorization");
    // The scheme is everything before the first space and is compared without case. Extra spaces
    // after it are skipped, and the rest, trailing spaces included, must match an issued token
    // exactly: "<scheme>   abc" looks up "abc".
    const auto space = header.find(' ');
    if (space == std::string::npos ||
        !sameTextIgnoringCase(std::string_view(header).substr(0, space), constants::AuthorizationScheme)) {
        return false;
    }
    const auto start = header.find_first_not_of(' ', space);
    if (start == std::string::npos) {
        return false;
    }
    return issued(header.substr(start));
}

void DemoPortal::navigation(const httplib::Request& request, httplib::Response& response) {
    if (!holdsIssuedToken(request)) {
        response.set_header("WWW-Authenticate",
                            std::string(constants::AuthorizationScheme) + " realm=\"" + std::string(ApiRealm) + "\"");
        answerError(response, 401, "sign in first");
        return;
    }
    // An empty code answers the top level, and an unknown code answers an empty array, both with
    // 200.
    answerJson(response, 200, data_.level(param(request, constants::NavigationCodeKey)));
}

void DemoPortal::page(const httplib::Request& request, httplib::Response& response, const std::string& path) {
    const json* entry = data_.page(path);
    if (!entry) {
        response.status = 404;
        response.set_content("No dashboard at this address.\n", "text/plain; charset=utf-8");
        return;
    }
    // The whole Authorization header must equal the one httplib builds for the page credential, so
    // the scheme's spelling and spacing must match as well.
    if (data_.isSecured(path)) {
        const std::string expected =
            httplib::make_basic_authentication_header(options_.pageUser, options_.pagePassword).second;
        if (!sameSecret(request.get_header_value("Authorization"), expected)) {
            response.status = 401;
            response.set_header("WWW-Authenticate",
                                "Basic realm=\"" + std::string(PagesRealm) + "\", charset=\"UTF-8\"");
            response.set_content("This dashboard needs the page credential.\n", "text/plain; charset=utf-8");
            return;
        }
    }
    response.set_header("Cache-Control", "no-store");
    // The page gets the frame's second origin and a link to the first page's path.
    response.set_content(DashboardPage::render(*entry, frameOrigin(request, port_),
                                                 options_.pagesPrefix + "/" + data_.firstPagePath()), "text/html; charset=utf-8");
}

void DemoPortal::frame(const httplib::Request& request, httplib::Response& response) {
    response.set_header("Cache-Control", "no-store");
    // Both query values go to renderFrame exactly as they came.
    response.set_content(DashboardPage::renderFrame(request.get_param_value("page"), request.get_param_value("frame")), "text/html; charset=utf-8");
}

void DemoPortal::contextReport(const httplib::Request& request, httplib::Response& response) {
    // Without exceptions, bad JSON parses to a discarded value, which is not an object and so
    // fails the check below with 400.
    json body = json::parse(request.body, nullptr, false);
    const bool wellFormed = body.is_object() && body.value("frame", json()).is_string() &&
                            body.value("path", json()).is_string() && body.value("atStart", json()).is_boolean() &&
                            (body.value("context", json()).is_object() || body.value("context", json()).is_null());
    if (!wellFormed) {
        answerError(response, 400, "not a context report");
        return;
    }
    ContextReport report;
    report.frame = body.at("frame").get<std::string>();
    report.path = body.at("path").get<std::string>();
    // host comes from the request, not the body, so it shows which of the two origins sent the
    // report.
    report.host = request.get_header_value("Host");
    report.atStart = body.at("atStart").get<bool>();
    report.context = body.value("context", json());
    // A token is looked for only inside an object context; a token that is not a string counts as
    // not issued.
    const json token = report.context.is_object() ? report.context.value(std::string(constants::ContextTokenJson), json())
                                                  : json();
    report.tokenIssued = token.is_string() && issued(token.get<std::string>());

    // The token is a secret: the log says only whether it is one of ours.
    json shown = report.context.is_object() ? report.context : json();
    if (shown.is_object()) {
        shown[std::string(constants::ContextTokenJson)] =
            token.is_null() ? "(none)" : (report.tokenIssued ? "(issued by this portal)" : "(unknown)");
    }
    // Each text is dumped as JSON, so it appears quoted and escaped within the single log line.
    foundation::DiagnosticLog::write("demo portal: page context from the " + json(report.frame).dump() + " of " +
                                     json(report.path).dump() + " at " + json(report.host).dump() +
                                     (report.atStart ? ", before the document's scripts: " : ", late: ") +
                                     shown.dump());
    {
        std::lock_guard lock(reportsMutex_);
        reports_.push_back(std::move(report));
    }
    // 204 because there is nothing to send back.
    response.status = 204;
}

std::vector<ContextReport> DemoPortal::contextReports() const {
    std::lock_guard lock(reportsMutex_);
    // Returns a copy taken under the lock, so the caller can read it while handlers keep
    // appending.
    return reports_;
}

bool DemoPortal::issued(const std::string& token) {
    // Handler threads can call this while a sign-in is inserting a token, hence the lock.
    std::lock_guard lock(tokensMutex_);
    return tokens_.contains(token);
}

} // namespace vantrel::demo
