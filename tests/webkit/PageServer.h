#pragma once

#include <httplib.h>

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vantrel::webkit::test {

// The tests' own web server: plain HTTP on 127.0.0.1, a free port, a thread of
// its own, with the routes a test gives it. Pages reached as "127.0.0.1" and as
// "localhost" are of two origins, and two hosts, of one server.
class PageServer {
public:
    explicit PageServer(const std::function<void(httplib::Server&)>& routes);
    ~PageServer();
    PageServer(const PageServer&) = delete;
    PageServer& operator=(const PageServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path, const std::string& host = "127.0.0.1") const;

    // What the Authorization header of each request carried, in arrival
    // order, as "host path: value" ("-" when there was none).
    void recordAuthorization(const httplib::Request& request);
    std::vector<std::string> authorizations() const;

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<std::string> authorizations_;
};

} // namespace vantrel::webkit::test
