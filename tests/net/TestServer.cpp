/*
 * Runs an httplib server on a free loopback port in its own thread. Its routes either record
 * requests, send fixed bodies, or stall until a gate opens. The constructor chooses plain HTTP or
 * TLS, registers every route, binds, starts the accept thread and waits until it runs. Handlers
 * run on server threads while tests read the records from the main thread, so requests_ and the
 * gate share one mutex. The destructor opens the gate before stopping, which lets stalled handlers
 * return so the thread can be joined.
 */
#include "tests/net/TestServer.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <chrono>
#include <stdexcept>

namespace vantrel::net::test {
namespace {

// A TLS server whose certificate signs itself: valid in form, trusted by no one.
std::unique_ptr<httplib::Server> selfSignedTlsServer() {
    // Builds a P-256 key and a certificate with serial 1, valid from now for an hour, with subject
    // CN 127.0.0.1. The issuer is set to that same name and the certificate is signed with its own
    // key, so the name matches but no trusted issuer vouches for it.
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    X509_gmtime_adj(X509_getm_notBefore(certificate), 0);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    X509_set_issuer_name(certificate, name);
    X509_sign(certificate, key, EVP_sha256());
    auto server = std::make_unique<httplib::SSLServer>(certificate, key);
    X509_free(certificate);
    EVP_PKEY_free(key);
    // is_valid is false when the TLS context could not be set up from this key and certificate.
    if (!server->is_valid()) {
        throw std::runtime_error("test server: no TLS context");
    }
    return server;
}

} // namespace

std::optional<std::string> TestServer::Request::header(const std::string& name) const {
    auto found = headers.find(name);  // httplib compares header names without case
    if (found == headers.end()) {
        return std::nullopt;
    }
    // headers is a multimap, so when a name repeats, the first value found is returned.
    return found->second;
}

TestServer::TestServer(Security security)
    : server_(security == Security::Plain ? std::make_unique<httplib::Server>() : selfSignedTlsServer()),
      scheme_(security == Security::Plain ? "http" : "https") {
    using httplib::DataSink;
    using Req = httplib::Request;
    using Res = httplib::Response;

    auto echo = [this](const Req& request, Res& response) {
        record(request);
        response.set_content("ok", "text/plain");
    };
    server_->Get(R"(.*/echo)", echo);
    server_->Post(R"(.*/echo)", echo);
    server_->Get("/set-cookie", [this](const Req& request, Res& response) {
        record(request);
        response.set_header("Set-Cookie", "session=abc; Path=/; HttpOnly");
        response.set_content("ok", "text/plain");
    });
    server_->Get("/redirect", [this](const Req& request, Res& response) {
        record(request);
        response.set_redirect("/echo?after-redirect");
    });
    server_->Get("/latin1", [](const Req&, Res& response) {
        response.set_content("caf\xE9", "text/plain; charset=ISO-8859-1");
    });
    server_->Get(R"(/size/(\d+))", [](const Req& request, Res& response) {
        // matches[1] holds the captured digits, so /size/102400 answers with 102400 'x' bytes and
        // a Content-Length.
        response.set_content(std::string(std::stoul(request.matches[1]), 'x'), "text/plain");
    });
    server_->Get("/cut-short", [](const Req&, Res& response) {
        // Returning false after 9 of the declared 1000 bytes ends the response early, so the
        // client sees a short body.
        response.set_content_provider(1000, "text/plain", [](std::size_t, std::size_t, DataSink& sink) {
            sink.write("only this", 9);
            return false;
        });
    });
    server_->Get("/endless", [this](const Req&, Res& response) {
        response.set_chunked_content_provider("text/plain", [this](std::size_t, DataSink& sink) {
            // 64 KiB per chunk. A failed write means the client is gone, which sets the flag that
            // tests poll.
            static const std::string chunk(64 * 1024, 'x');
            if (!sink.write(chunk.data(), chunk.size())) {
                bodyAbandoned_ = true;
                return false;
            }
            return true;
        });
    });
    server_->Get("/gated", [this](const Req&, Res& response) {
        response.set_header("X-Kind", "first");
        response.set_header("X-Kind", "second");
        response.set_chunked_content_provider("text/plain", [this](std::size_t, DataSink& sink) {
            // The headers are already sent when this provider runs, so the client gets them while
            // the body waits on the gate.
            waitForGate();
            sink.write("the body", 8);
            sink.done();
            return true;
        });
    });
    server_->Get("/silent", [this](const Req&, Res& response) {
        // Blocks before any response is set, so nothing reaches the client until the gate opens or
        // 10 s pass.
        waitForGate();
        response.set_content("late", "text/plain");
    });
    // A client that stalls would only be noticed after this; one that closes, at once.
    server_->set_write_timeout(std::chrono::seconds(60));

    // Returns the chosen port, or a non-positive value when binding failed.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
        throw std::runtime_error("test server: no free port on 127.0.0.1");
    }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() only works once the accept loop runs.
    while (!server_->is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TestServer::~TestServer() {
    // Opening the gate first releases handlers blocked in waitForGate; otherwise stop and join
    // could wait out their 10 s.
    openGate();
    server_->stop();
    thread_.join();
}

std::string TestServer::url(const std::string& pathAndQuery, const std::string& host) const {
    return scheme_ + "://" + host + ":" + std::to_string(port_) + pathAndQuery;
}

void TestServer::record(const httplib::Request& request) {
    Request copy;
    copy.method = request.method;
    copy.path = request.path;
    // The query is cut from the raw target, e.g. "/echo?after-redirect" gives "after-redirect".
    // With no '?' it is empty.
    auto question = request.target.find('?');
    copy.query = question == std::string::npos ? "" : request.target.substr(question + 1);
    copy.headers = request.headers;
    copy.body = request.body;
    // The copy is built outside the lock; only the push needs it.
    std::lock_guard lock(mutex_);
    requests_.push_back(std::move(copy));
}

std::vector<TestServer::Request> TestServer::requests() const {
    std::lock_guard lock(mutex_);
    // Returns a copy under the lock, so the caller's vector is unaffected by handlers recording
    // later.
    return requests_;
}

TestServer::Request TestServer::lastRequest() const {
    std::lock_guard lock(mutex_);
    // Asking before anything was recorded is a test error, so it throws instead of returning an
    // empty request.
    if (requests_.empty()) {
        throw std::runtime_error("test server: no request arrived");
    }
    return requests_.back();
}

bool TestServer::waitForGate() {
    std::unique_lock lock(mutex_);
    // The predicate handles a gate opened before the wait and spurious wakeups. The result is
    // false only when 10 s pass with the gate shut.
    return gateChanged_.wait_for(lock, std::chrono::seconds(10), [this] { return gateOpen_; });
}

void TestServer::openGate() {
    {
        std::lock_guard lock(mutex_);
        // The flag is written under the lock so a waiter cannot test it and go to sleep between
        // the write and the notify. Nothing closes the gate again.
        gateOpen_ = true;
    }
    gateChanged_.notify_all();
}

} // namespace vantrel::net::test
