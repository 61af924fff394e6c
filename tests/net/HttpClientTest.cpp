/*
 * Drives HttpClient against a TestServer on loopback and checks cookies, authorization, text
 * encodings, redirects, body limits and how failures are reported. Each test awaits client tasks
 * through await, which hands them to awaitTask, and then reads what the server recorded. fetchText
 * chains the two awaits a full read needs: first the headers, then the body. Failures go through
 * netErrorOf, which expects a foundation::Error of category "net" and returns its message. Several
 * cases put query text into the address and expect the message to name only host and port.
 */
#include "platform/foundation/Error.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Task.h"
#include "platform/net/HttpClient.h"
#include "tests/net/TestServer.h"
#include "tests/support/AwaitTask.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

using namespace vantrel;
using namespace vantrel::net;
using foundation::Task;
using test::TestServer;
using namespace std::chrono_literals;

namespace {

template <typename T>
T await(Task<T> task) {
    return vantrel::testing::awaitTask(std::move(task));
}

// The response task completes once headers arrive, and the body is then awaited as text. A failure
// at either step ends the returned task with that error.
Task<std::string> fetchText(HttpClient& client, std::string address) {
    std::shared_ptr<HttpResponse> response = co_await client.get(address);
    std::string text = co_await response->readAsText();
    co_return text;
}

// The message of the net error that the task ends with.
template <typename T>
std::string netErrorOf(Task<T> task) {
    // Returns the message, or an empty string when the error has none, so callers can compare with
    // "" to mean no usable message. A task that succeeds records a test failure and also yields an
    // empty string.
    try {
        await(std::move(task));
    } catch (const foundation::Error& error) {
        EXPECT_EQ(error.category(), "net");
        return error.message().value_or("");
    }
    ADD_FAILURE() << "the task did not fail";
    return {};
}

// A port on 127.0.0.1 where nothing listens.
int closedPort() {
    // Binding to port 0 lets the kernel pick a free port, and getsockname reads it back. The
    // socket is closed without listen, so the port is left with no listener and a connection to it
    // is expected to be refused.
    int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bool bound = ::bind(socket, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
                 ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    ::close(socket);
    // Any failure of socket, bind or getsockname leaves no port to report, so it throws instead.
    if (!bound) {
        throw std::runtime_error("no free port");
    }
    return ntohs(address.sin_port);
}

class HttpClientTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Closing the client's kept-alive connections lets the server stop at once.
        owner.reset();
        // Draining runs whatever the reset left queued before the server member is destroyed after
        // TearDown.
        foundation::RunLoop::drain();
    }

    TestServer server;
    std::shared_ptr<CookieContainer> cookies = std::make_shared<CookieContainer>();
    // Members initialize in declaration order. owner must come after cookies, which it receives,
    // and before client, which dereferences it; reordering would dereference an empty pointer.
    std::unique_ptr<HttpClient> owner = std::make_unique<HttpClient>(cookies);
    HttpClient& client = *owner;

    std::string endpoint() const { return "127.0.0.1:" + std::to_string(server.port()); }
};

} // namespace

TEST_F(HttpClientTest, ResponseCookieGoesBackToItsHostOnly) {
    // The /set-cookie answer stores session=abc in the container this client shares with the test.
    EXPECT_EQ(await(fetchText(client, server.url("/set-cookie"))), "ok");

    await(client.get(server.url("/echo")));
    EXPECT_EQ(server.lastRequest().header("Cookie"), "session=abc");
    // Same server, other host name: the cookie belongs to 127.0.0.1 alone.
    await(client.get(server.url("/echo", "localhost")));
    EXPECT_EQ(server.lastRequest().header("Cookie"), std::nullopt);

    // The container holds one entry, with path / and the request's host as domain, and returns it
    // for any path below /.
    EXPECT_EQ(cookies->cookiesFor(server.url("/any/page")),
              (std::vector<Cookie>{{"session", "abc", "/", "127.0.0.1", false, true, std::nullopt}}));
}

TEST_F(HttpClientTest, CookiesAddedByHandAreSentInTheOrderCookiesForGives) {
    cookies->add({.name = "a", .value = "1", .path = "/", .domain = "127.0.0.1"});
    cookies->add({.name = "b", .value = "2", .path = "/api", .domain = "127.0.0.1"});
    cookies->add({.name = "c", .value = "3", .path = "/other", .domain = "127.0.0.1"});
    // d uses a suffix-style domain. The expected header is built from cookiesFor's own result, so
    // this test leaves to cookiesFor whether d is included.
    cookies->add({.name = "d", .value = "4", .path = "/", .domain = ".0.0.1"});

    await(client.post(server.url("/api/echo")));
    std::string sent;
    // The expected header joins cookiesFor's entries as name=value with "; ". It is built for a
    // URL with a query, so the test also expects the query to play no part in which cookies are
    // chosen.
    for (const Cookie& cookie : cookies->cookiesFor(server.url("/api/echo?x=1"))) {
        sent += (sent.empty() ? "" : "; ") + cookie.name + "=" + cookie.value;
    }
    EXPECT_EQ(server.lastRequest().header("Cookie"), sent);
    // b's path /api is longer than a's path /, so b must lead. c's path /other does not cover
    // /api/echo, so c must be absent.
    EXPECT_EQ(sent.rfind("b=2; ", 0), 0u) << "the longer path comes first: " << sent;
    EXPECT_EQ(sent.find("c=3"), std::string::npos) << sent;
}

TEST_F(HttpClientTest, AuthorizationStaysOnEveryLaterRequestUntilReplaced) {
    await(client.get(server.url("/echo")));
    EXPECT_EQ(server.lastRequest().header("Authorization"), std::nullopt);

    client.setAuthorization("Bearer", "t0ken");
    await(client.get(server.url("/echo")));
    await(client.post(server.url("/echo")));
    await(client.postText(server.url("/echo"), "x", "utf-8", "text/plain"));
    auto requests = server.requests();
    // One request without authorization plus three with it; the loop starts at 1 to skip the
    // first.
    ASSERT_EQ(requests.size(), 4u);
    for (std::size_t i = 1; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i].header("Authorization"), "Bearer t0ken") << requests[i].method;
    }

    // With no parameter, only the scheme is sent.
    client.setAuthorization("Negotiate", std::nullopt);
    await(client.get(server.url("/echo")));
    EXPECT_EQ(server.lastRequest().header("Authorization"), "Negotiate");
    // A CR LF in the parameter would start a new header line, so setAuthorization throws instead
    // of storing it.
    EXPECT_THROW(client.setAuthorization("Bearer", "a\r\nX-Injected: 1"), foundation::Error);
}

TEST_F(HttpClientTest, PostTextArrivesInItsEncodingWithMediaTypeAndCharset) {
    struct Case {
        const char* encoding;
        std::string bytes;
    };
    // In UTF-8, é is the two bytes C3 A9; in ISO-8859-1 it is the single byte E9.
    for (const Case& sent : {Case{"utf-8", "caf\xC3\xA9"}, Case{"iso-8859-1", "caf\xE9"}}) {
        await(client.postText(server.url("/echo"), "café", sent.encoding, "application/x-www-form-urlencoded"));
        auto request = server.lastRequest();
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.header("Content-Type"),
                  std::string("application/x-www-form-urlencoded; charset=") + sent.encoding);
        EXPECT_EQ(request.body, sent.bytes) << sent.encoding;
    }

    // post without text sends an empty body and no Content-Type header.
    await(client.post(server.url("/echo")));
    EXPECT_EQ(server.lastRequest().method, "POST");
    EXPECT_EQ(server.lastRequest().body, "");
    EXPECT_EQ(server.lastRequest().header("Content-Type"), std::nullopt);

    // A text that the encoding cannot hold is not sent at all.
    std::size_t before = server.requests().size();
    // The euro sign has no ISO-8859-1 byte, so the task fails and no request is recorded.
    EXPECT_NE(netErrorOf(client.postText(server.url("/echo"), "5 €", "iso-8859-1", "text/plain")), "");
    EXPECT_EQ(server.requests().size(), before);
}

TEST_F(HttpClientTest, RedirectIsFollowed) {
    // /redirect answers with a redirect to /echo?after-redirect, so the awaited response is the
    // echo's "ok".
    auto response = await(client.get(server.url("/redirect")));
    EXPECT_EQ(response->status(), 200);
    EXPECT_EQ(await(response->readAsText()), "ok");
    EXPECT_EQ(server.lastRequest().path, "/echo");
    EXPECT_EQ(server.lastRequest().query, "after-redirect");
}

TEST_F(HttpClientTest, ResponseCompletesWithItsHeadersBeforeTheBodyArrives) {
    auto response = await(client.get(server.url("/gated")));
    EXPECT_EQ(response->status(), 200);
    EXPECT_EQ(response->reason(), "OK");
    // The server set X-Kind twice. The lookup ignores case and yields the first value, and an
    // absent header gives an empty string rather than nullopt.
    EXPECT_EQ(response->header("x-kind"), "first");
    EXPECT_EQ(response->header("X-Missing"), "");

    Task<std::string> body = response->readAsText();
    // The read waits without holding the main loop.
    EXPECT_FALSE(foundation::RunLoop::runUntil([&] { return body.isCompleted(); }, 200ms));
    server.openGate();
    EXPECT_EQ(await(std::move(body)), "the body");
    // A body can be read only once; a second read fails with this message.
    EXPECT_EQ(netErrorOf(response->readAsText()), "the response body has already been read");
}

TEST_F(HttpClientTest, BodyIsDecodedFromItsDeclaredCharset) {
    EXPECT_EQ(await(fetchText(client, server.url("/latin1"))), "café");
}

TEST_F(HttpClientTest, BodyUpToTheCapIsReadAndOneByteMoreFails) {
    constexpr std::size_t Cap = 100 * 1024;  // more than one read's worth
    client.setMaxBodyBytes(Cap);
    EXPECT_EQ(await(fetchText(client, server.url("/size/" + std::to_string(Cap)))).size(), Cap);
    // Cap + 1 bytes is one byte over the limit. The message names only the endpoint, not the path
    // or the query.
    EXPECT_EQ(netErrorOf(fetchText(client, server.url("/size/" + std::to_string(Cap + 1) + "?password=hunter2"))),
              "the response from " + endpoint() + " is larger than " + std::to_string(Cap) + " bytes");
}

TEST_F(HttpClientTest, EndlessBodyFailsAtTheCapAndItsConnectionIsDropped) {
    client.setMaxBodyBytes(1024 * 1024);
    {
        // Leaving this scope destroys the response; the server only notices this when its write
        // fails.
        auto response = await(client.get(server.url("/endless")));
        EXPECT_EQ(netErrorOf(response->readAsText()),
                  "the response from " + endpoint() + " is larger than 1048576 bytes");
    }
    // The abandoned body's connection is closed, not drained.
    EXPECT_TRUE(foundation::RunLoop::runUntil([&] { return server.bodyAbandoned(); }, 10s));
}

TEST_F(HttpClientTest, TransferFailuresSurfaceWhereAwaitedWithoutTheQuery) {
    int port = closedPort();
    EXPECT_EQ(netErrorOf(client.get("http://127.0.0.1:" + std::to_string(port) + "/login?user=u&password=hunter2")),
              "connection refused by 127.0.0.1:" + std::to_string(port));

    // The server promises 1000 bytes, sends 9 and drops the connection. Only the message prefix is
    // fixed, because the rest comes from the transport.
    std::string cutShort = netErrorOf(fetchText(client, server.url("/cut-short?password=hunter2")));
    EXPECT_EQ(cutShort.rfind("reading the response from " + endpoint() + " failed: ", 0), 0u) << cutShort;
    EXPECT_EQ(cutShort.find("hunter2"), std::string::npos) << cutShort;

    // /silent holds its answer until the gate opens or 10 s pass, so a 1 s timeout fires first.
    client.setTimeout(1s);
    EXPECT_EQ(netErrorOf(client.get(server.url("/silent?password=hunter2"))),
              "request to " + endpoint() + " timed out");
}

TEST_F(HttpClientTest, UntrustedCertificateIsRefused) {
    // A second server whose certificate signs itself, separate from the fixture's plain one.
    TestServer untrusted(TestServer::Security::SelfSignedTls);
    std::string message = netErrorOf(client.get(untrusted.url("/echo?password=hunter2")));
    EXPECT_EQ(message.rfind("TLS failure with 127.0.0.1:" + std::to_string(untrusted.port()) + ": ", 0), 0u)
        << message;
    // The handshake fails before any handler runs, so the echo route records nothing.
    EXPECT_TRUE(untrusted.requests().empty());
}

TEST_F(HttpClientTest, UnusableAddressesFailWhereAwaitedWithoutEchoingThem) {
    // The addresses are empty, not a URL, hostless, of an unsupported scheme, and an unclosed IPv6
    // bracket. Each must fail with some message that leaves out the address text.
    for (const char* address : {"", "not an address secret", "http:///secret", "ftp://127.0.0.1/secret",
                                "http://[::1/secret"}) {
        std::string message = netErrorOf(client.get(address));
        EXPECT_NE(message, "") << address;
        EXPECT_EQ(message.find("secret"), std::string::npos) << message;
    }
}
