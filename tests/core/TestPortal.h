#pragma once

#include <httplib.h>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vantrel::testing {

// A scriptable portal on 127.0.0.1 for request tests: each test says what a
// method answers and reads back what arrived. The server runs on its own
// thread; the test thread reads the record under a lock.
class TestPortal {
public:
    struct Received {
        std::string method;
        std::string path;
        std::string rawQuery;  // as sent, still percent-encoded
        std::multimap<std::string, std::string> params;  // decoded
        std::string authorization;
        std::string cookie;
        std::string contentType;
        std::string body;
    };

    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    TestPortal() {
        server_.set_error_handler([this](const httplib::Request& request, httplib::Response& response) {
            record(request);
            response.status = 404;
        });
        // One request a connection: a kept-alive connection would hold the
        // server's stop for its whole idle time-out.
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // The socket already listens; waiting for the accept loop keeps stop() from
        // racing a loop that has not started.
        while (!server_.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~TestPortal() {
        server_.stop();
        thread_.join();
    }

    // "127.0.0.1:<port>", what the user types as the server.
    std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
    int port() const { return port_; }

    // Answers both GET and POST at the path.
    void on(const std::string& path, Handler handler) {
        auto recorded = [this, handler](const httplib::Request& request, httplib::Response& response) {
            record(request);
            handler(request, response);
        };
        server_.Get(path, recorded);
        server_.Post(path, recorded);
    }

    void answerJson(const std::string& path, std::string json, std::string setCookie = {}) {
        on(path, [json, setCookie](const httplib::Request&, httplib::Response& response) {
            if (!setCookie.empty()) {
                response.set_header("Set-Cookie", setCookie);
            }
            response.set_content(json, "application/json");
        });
    }

    std::vector<Received> received() const {
        std::lock_guard lock(mutex_);
        return received_;
    }
    std::size_t count() const {
        std::lock_guard lock(mutex_);
        return received_.size();
    }

private:
    void record(const httplib::Request& request) {
        Received entry;
        entry.method = request.method;
        entry.path = request.path;
        auto question = request.target.find('?');
        entry.rawQuery = question == std::string::npos ? "" : request.target.substr(question + 1);
        for (const auto& [key, value] : request.params) {
            entry.params.emplace(key, value);
        }
        entry.authorization = request.get_header_value("Authorization");
        entry.cookie = request.get_header_value("Cookie");
        entry.contentType = request.get_header_value("Content-Type");
        entry.body = request.body;
        std::lock_guard lock(mutex_);
        received_.push_back(std::move(entry));
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<Received> received_;
};

} // namespace vantrel::testing
