#pragma once

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vantrel::net::test {

// An HTTP server on 127.0.0.1, on a free port, in a thread of its own; plain,
// or over TLS with a certificate that nobody trusts.
// Its handlers only record what arrived and answer; they never touch the main
// loop, which the tests pump while they await the client.
//
// Routes (recorded ones marked *):
//   .../echo *        GET or POST, answers "ok"
//   /set-cookie *     sets "session=abc; Path=/; HttpOnly"
//   /redirect *       redirects to /echo?after-redirect
//   /latin1           "café" in ISO-8859-1, declared so
//   /size/<n>         n bytes with a Content-Length
//   /cut-short        promises 1000 bytes, sends 9 and closes
//   /endless          chunks until the client goes away (then bodyAbandoned())
//   /gated            headers at once, the body once the gate opens
//   /silent           nothing at all until the gate opens
class TestServer {
public:
    struct Request {
        std::string method;
        std::string path;
        std::string query;  // the raw query text, without "?"
        httplib::Headers headers;
        std::string body;

        // The value of a header, or nullopt when it was not sent.
        std::optional<std::string> header(const std::string& name) const;
    };

    enum class Security { Plain, SelfSignedTls };

    explicit TestServer(Security security = Security::Plain);
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    int port() const { return port_; }
    // "http(s)://<host>:<port><pathAndQuery>"
    std::string url(const std::string& pathAndQuery, const std::string& host = "127.0.0.1") const;

    std::vector<Request> requests() const;
    Request lastRequest() const;

    void openGate();
    bool bodyAbandoned() const { return bodyAbandoned_; }

private:
    void record(const httplib::Request& request);
    bool waitForGate();

    std::unique_ptr<httplib::Server> server_;
    std::string scheme_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable gateChanged_;
    bool gateOpen_ = false;
    std::atomic<bool> bodyAbandoned_{false};
    std::vector<Request> requests_;
};

} // namespace vantrel::net::test
