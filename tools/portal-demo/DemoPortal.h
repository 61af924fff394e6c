#pragma once

#include "tools/portal-demo/DemoData.h"
#include "tools/portal-demo/DemoPortalOptions.h"

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace vantrel::demo {

// What a dashboard page or its frame said it received as page context.
struct ContextReport {
    std::string frame;         // "page" or the name of one of its two frames
    std::string path;          // the dashboard's path
    std::string host;          // the Host the report came to: the page's or the frame's origin
    bool atStart = false;      // the context was there before the document's own scripts ran
    nlohmann::json context;    // the context as received, or null
    bool tokenIssued = false;  // its token is one this portal issued
};

// A portal for trying the app and for tests: serves the sign-in and
// navigation methods at <apiPrefix><method> and the dashboard pages at
// <pagesPrefix>/<path>, on 127.0.0.1 only; a secured folder's pages need the
// page credential (Basic). Each page embeds a frame served under the other
// loopback name (localhost for 127.0.0.1 and back), a second origin. Pages
// and frames report the context they received; the portal logs each report
// (without the token) and keeps it. Tokens live as long as the portal.
class DemoPortal {
public:
    // Loads the data file; raises an Error when it is missing or malformed.
    explicit DemoPortal(DemoPortalOptions options);
    ~DemoPortal();
    DemoPortal(const DemoPortal&) = delete;
    DemoPortal& operator=(const DemoPortal&) = delete;

    // Binds and serves on a thread of its own; returns once requests are
    // accepted. Raises an Error when the port cannot be bound.
    int start();
    // Stops serving and waits for the serving thread; safe to call twice.
    void stop();

    const DemoPortalOptions& options() const { return options_; }
    int port() const { return port_; }
    // "http://127.0.0.1:<port>"
    std::string address() const;
    // The address of one dashboard page, for a browser (it asks for the page
    // credential); empty when the data holds no page.
    std::string pageAddress() const;

    // Every context report so far, in arrival order.
    std::vector<ContextReport> contextReports() const;

private:
    void route(const httplib::Request& request, httplib::Response& response);
    void signIn(const httplib::Request& request, httplib::Response& response);
    void navigation(const httplib::Request& request, httplib::Response& response);
    void page(const httplib::Request& request, httplib::Response& response, const std::string& path);
    void frame(const httplib::Request& request, httplib::Response& response);
    void contextReport(const httplib::Request& request, httplib::Response& response);
    bool holdsIssuedToken(const httplib::Request& request);
    bool issued(const std::string& token);

    DemoPortalOptions options_;
    DemoData data_;
    std::unique_ptr<httplib::Server> server_;
    std::thread serving_;
    int port_ = 0;
    std::mutex tokensMutex_;
    std::unordered_set<std::string> tokens_;
    mutable std::mutex reportsMutex_;
    std::vector<ContextReport> reports_;
};

} // namespace vantrel::demo
