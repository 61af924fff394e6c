// The longest pause of the main loop while an answer of 32 MiB is read: a
// 1 ms ticker on the main loop records the longest gap between its ticks while
// the client reads the body (as UTF-8, and as a charset it converts), and
// while a navigation request reads and converts a 32 MiB list. Prints one line
// a case; the goal is a longest pause under 50 ms.

#include "core/ConnectionInfo.h"
#include "core/EntryRecord.h"
#include "core/FilteredRequest.h"
#include "core/LoginResult.h"
#include "core/NetworkContext.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/Connectivity.h"
#include "platform/net/HttpClient.h"

#include <glib.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

using namespace vantrel;
using Clock = std::chrono::steady_clock;

namespace {

// This is a multiple of 16 (2 097 088 steps of 16 bytes), so textAnswer fills it exactly.
constexpr std::size_t AnswerBytes = 32u * 1024u * 1024u - 1024u;

// Measures, on the main thread's GLib default context, the longest gap between ticks of a 1 ms
// timeout. A step that keeps the loop from iterating shows up as one long gap. The callback holds
// this, so a Ticker must not move while its source is attached.
struct Ticker {
    Clock::time_point last = Clock::now();
    Clock::duration longest{};
    guint source = 0;

    Ticker() {
        source = g_timeout_add(1, [](gpointer data) -> gboolean {
            auto* self = static_cast<Ticker*>(data);
            auto now = Clock::now();
            self->longest = std::max(self->longest, now - self->last);
            self->last = now;
            return G_SOURCE_CONTINUE;
        }, this);
    }
    // Removing the source first keeps a late tick from writing into a destroyed Ticker.
    ~Ticker() { g_source_remove(source); }
    // The gap still open counts too: the last step may be the longest.
    double longestMs() const {
        // Example: ticks at 0 and 1 ms and then nothing until this call at 40 ms give a stored gap
        // of 1 ms but an open gap of 39 ms, so 39 is reported.
        auto until = std::max(longest, Clock::now() - last);
        return std::chrono::duration<double, std::milli>(until).count();
    }
};

std::string textAnswer() {
    std::string text;
    text.reserve(AnswerBytes);
    // Appends only whole 16-byte pieces while one still fits, so the text never exceeds
    // AnswerBytes.
    while (text.size() + 16 <= AnswerBytes) {
        text += "answer text 0123";
    }
    return text;
}

std::string navigationAnswer() {
    std::string text = "[";
    // Each entry is well under 200 bytes, so stopping when less than 200 remain keeps the text,
    // with its closing bracket, within AnswerBytes.
    for (int i = 0; text.size() + 200 < AnswerBytes; ++i) {
        if (i) {
            text += ',';
        }
        text += R"({"title":"Entry )" + std::to_string(i) + R"(","code":"c)" + std::to_string(i) +
                R"(","path":"dashboards/x","kind":1,"count":3,"tags":["a","b"],"meta":{"owner":"ops"}})";
    }
    return text + "]";
}

template <typename T>
double longestPause(std::function<foundation::Task<T>()> start) {
    // The ticker is created before start() runs, so any synchronous work done while the task is
    // being started also counts as a pause.
    Ticker ticker;
    auto task = start();
    foundation::RunLoop::runUntil([&] { return task.isCompleted(); }, std::chrono::seconds(60));
    // The longest gap is read before the result is taken, so fetching the result is kept out of
    // the measurement.
    double longest = ticker.longestMs();
    (void)task.result();
    return longest;
}

} // namespace

int main() {
    const std::string text = textAnswer();
    const std::string navigation = navigationAnswer();
    httplib::Server server;
    server.Get("/utf8", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content(text, "text/plain; charset=utf-8");
    });
    server.Get("/latin1", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content(text, "text/plain; charset=iso-8859-1");
    });
    server.Get("/api/navigation", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content(navigation, "application/json");
    });
    // Binding to any free port on loopback and serving on its own thread leaves the main thread
    // free for the client and the ticker.
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    // Waits until the server is listening, so the first request cannot arrive before it does.
    while (!server.is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const std::string base = "http://127.0.0.1:" + std::to_string(port);

    net::HttpClient client(std::make_shared<net::CookieContainer>());
    for (const char* path : {"/utf8", "/latin1"}) {
        std::function<foundation::Task<std::string>()> read = [&]() -> foundation::Task<std::string> {
            auto response = co_await client.get(base + path);
            co_return co_await response->readAsText();
        };
        longestPause(read);  // warm-up: connection, allocator
        std::printf("read 32 MiB body (%s): longest main-loop pause %.1f ms\n", path + 1, longestPause(read));
    }

    net::Connectivity::overrideForTesting(true);
    core::ConnectionInfo::SetProtocol("http://");
    core::ConnectionInfo::SetServer("127.0.0.1:" + std::to_string(port));
    core::ConnectionInfo::SetServerSuffixA("");
    auto login = std::make_shared<core::LoginResult>();
    login->Token = "t";
    core::NetworkContext::SetCurrentLogin(login);
    std::function<foundation::Task<std::shared_ptr<core::EntryList>>()> load = [] {
        return core::FilteredRequest(std::nullopt, {}, true).ExecuteAsync();
    };
    std::printf("navigation request of a 32 MiB list, read and converted: longest main-loop pause %.1f ms\n",
                longestPause(load));

    // stop() makes listen_after_bind return; otherwise join would block and the serving thread
    // could not end.
    server.stop();
    serving.join();
    return 0;
}
